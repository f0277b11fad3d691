/*
 * Adds house-rule widgets to the table: a 3 Card Bonus check box, a label showing that bet's stake
 * and result, and a panel that draws the pay tables in force. cHouseRulesFelt listens to the
 * cTable's rulesChanged, stateChanged and handSettled signals and refreshes these widgets from the
 * table on each one. The constructor calls showRules once so the widgets start in step with the
 * table. The panel turns the rules into printed tables, each with a title, a pay header and rows.
 * It both paints them and offers them as one accessible description.
 */
#include "cHouseRulesFelt.h"

#include "Felt.h"

#include "table/cTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {
const QColor kPanel(0x0A, 0x30, 0x0A);
const QColor kTitle(0x10, 0x10, 0x10);
const QColor kHeader(0xFF, 0xD2, 0x3C);

// A felt background with white text, for widgets that sit directly on the table.
void paintOnFelt(QWidget* widget) {
    setFelt(widget);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    widget->setPalette(pal);
}

struct cPrintedTable {
    QString title;
    QString payHeader;
    QList<QPair<QString, QString>> rows;
};

// The main table lists every line, with a zero pay printed as push and a pay of 3 printed as "3 to
// 1". The bonus and three-card tables appear only when the rules have them, and they list only the
// lines that pay more than zero.
QList<cPrintedTable> printedTables(const cRules& rules) {
    QList<cPrintedTable> tables;
    cPrintedTable main{QStringLiteral("Pay Table"), QStringLiteral("Pay"), {}};
    for (int i = 0; i < cRules::kMainLines; ++i) {
        const qint32 pay = rules.main[std::size_t(i)];
        main.rows.append({QString(handRankName(HandRank(i))),
                          pay == 0 ? QStringLiteral("push") : QStringLiteral("%1 to 1").arg(pay)});
    }
    tables << main;
    if (rules.bonus) {
        cPrintedTable bonus{QStringLiteral("Bonus Pay Table"), QStringLiteral("Pay"), {}};
        for (int i = 0; i < cRules::kBonusLines; ++i)
            if ((*rules.bonus)[std::size_t(i)] > 0)
                bonus.rows.append({QString(handRankName(HandRank(i))),
                                   QString::number((*rules.bonus)[std::size_t(i)])});
        tables << bonus;
    }
    if (rules.threeCard) {
        // The header names the stake, so a stake of 5 reads "Pay on 5".
        cPrintedTable three{QStringLiteral("3 Card Bonus"),
                            QStringLiteral("Pay on %1").arg(rules.threeCardStake),
                            {}};
        for (int i = 0; i < cRules::kThreeCardLines; ++i)
            if ((*rules.threeCard)[std::size_t(i)] > 0)
                three.rows.append(
                    {QString(threeCardRankName(ThreeCardRank(i))),
                     QStringLiteral("%1 to 1").arg((*rules.threeCard)[std::size_t(i)])});
        tables << three;
    }
    return tables;
}
} // namespace

// The pay tables in force, drawn over the printed ones in their manner.
class cPayTablesPanel : public QWidget {
public:
    explicit cPayTablesPanel(QWidget* parent) : QWidget(parent) {}

    // Rebuilds the tables and their spoken form, which is the titles and "hand: pay" rows joined
    // by commas, then schedules a repaint.
    void setRules(const cRules& rules) {
        m_tables = printedTables(rules);
        QStringList spoken;
        for (const cPrintedTable& t : m_tables) {
            spoken << t.title;
            for (const auto& row : t.rows)
                spoken << row.first + QStringLiteral(": ") + row.second;
        }
        setAccessibleName(QStringLiteral("Pay tables in force"));
        setAccessibleDescription(spoken.join(QStringLiteral(", ")));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kFeltColour);
        // Each table takes two lines, its title and its column header, plus one line per row.
        int lines = 0;
        for (const cPrintedTable& t : m_tables)
            lines += 2 + int(t.rows.size());
        const int gap = height() / 60;
        // Each table's box adds a gap inside and one below it.
        const qreal row = std::min<qreal>(
            height() / 22.0, (height() - gap * (2 * m_tables.size() + 1)) / qreal(lines));
        QFont face = font();
        // Row text is 62% of the row height and never below 8 pixels; titles use 75%, never below
        // 9.
        face.setPixelSize(std::max(8, int(row * 0.62)));
        const int margin = width() / 16;
        qreal y = gap;
        for (const cPrintedTable& t : m_tables) {
            // The box spans the full width. The light fill shows as a two-pixel border around the
            // dark panel painted inside it.
            const QRectF box(0, y, width(), row * (2 + t.rows.size()) + gap);
            p.fillRect(box, QColor(0xE0, 0xE0, 0xE0));
            p.fillRect(box.adjusted(2, 2, -2, -2), kPanel);
            // Text sits half a margin in from each side and half a gap below the box's top.
            const QRectF inner = box.adjusted(margin / 2.0, gap / 2.0, -margin / 2.0, 0);
            QRectF line(inner.left(), inner.top(), inner.width(), row);
            QFont bold = face;
            bold.setBold(true);
            bold.setPixelSize(std::max(9, int(row * 0.75)));
            p.fillRect(line, kTitle);
            p.setFont(bold);
            p.setPen(Qt::white);
            p.drawText(line, Qt::AlignCenter, t.title);
            line.translate(0, row);
            // face carries on to the next table, so it is made bold only for the header and
            // unbolded before the rows.
            face.setBold(true);
            p.setFont(face);
            p.setPen(kHeader);
            p.drawText(line.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("Winning Hands"));
            p.drawText(line.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, t.payHeader);
            face.setBold(false);
            p.setFont(face);
            p.setPen(Qt::white);
            for (const auto& [hand, pay] : t.rows) {
                line.translate(0, row);
                p.drawText(line.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, hand);
                p.drawText(line.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, pay);
            }
            // The next table starts one gap below this box.
            y = box.bottom() + gap;
        }
    }

private:
    QList<cPrintedTable> m_tables;
};

cHouseRulesFelt::cHouseRulesFelt(QWidget& table, const cTable& rules)
    : QObject(&table), m_table(rules) {
    // The & in the text makes 3 the box's access key.
    m_box = new QCheckBox(QStringLiteral("&3 Card Bonus"), &table);
    m_box->setObjectName(QStringLiteral("chkThreeCardBonus"));
    // Reached by its access key and the mouse; the table's own controls keep
    // their Tab order to themselves.
    m_box->setFocusPolicy(Qt::ClickFocus);
    paintOnFelt(m_box);
    m_result = new QLabel(&table);
    m_result->setObjectName(QStringLiteral("lblThreeCardBonus"));
    m_result->setAccessibleName(QStringLiteral("3 Card Bonus result"));
    m_result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_result->setWordWrap(true);
    paintOnFelt(m_result);
    m_panel = new cPayTablesPanel(&table);
    m_panel->setObjectName(QStringLiteral("payTables"));
    // The cTable is kept as m_table, and these three signals keep the widgets in step with it.
    connect(&rules, &cTable::rulesChanged, this, &cHouseRulesFelt::showRules);
    connect(&rules, &cTable::stateChanged, this, &cHouseRulesFelt::showState);
    connect(&rules, &cTable::handSettled, this, &cHouseRulesFelt::showSettlement);
    showRules();
}

// False whenever the rules offer no three-card bet, even if the box was left checked.
bool cHouseRulesFelt::threeCardBonusWanted() const {
    return m_table.rules().threeCard && m_box->isChecked();
}

// Box and result hide when no three-card bet is offered, and the pay panel shows only for
// non-standard rules. The result goes back to the bare stake, which drops any earlier win.
void cHouseRulesFelt::showRules() {
    const cRules& rules = m_table.rules();
    const bool offered = rules.threeCard.has_value();
    m_box->setVisible(offered);
    m_result->setVisible(offered);
    m_box->setToolTip(QStringLiteral("Places the 3 Card Bonus, %1 credits, with the next deal: "
                                     "it pays on your own three cards, from a pair up.")
                          .arg(rules.threeCardStake));
    m_result->setText(offered ? QStringLiteral("Stake %1").arg(rules.threeCardStake) : QString());
    m_result->setToolTip(QStringLiteral("The 3 Card Bonus's stake, and what it won last hand."));
    m_panel->setToolTip(QStringLiteral("The pay tables of the house rules in force."));
    m_panel->setRules(rules);
    m_panel->setVisible(!rules.isStandard());
}

void cHouseRulesFelt::showState() {
    // Placed before the deal, like the bonus bet.
    const bool betting = m_table.state() == TableState::Betting;
    m_box->setEnabled(betting);
    // The result is rewritten only once betting is over and a deal is under way with the bet
    // offered. In any other state the last text stays.
    if (!betting && m_table.dealing() && m_table.rules().threeCard)
        m_result->setText(
            m_table.threeCardPlaced()
                ? QStringLiteral("Stake %1 placed").arg(m_table.rules().threeCardStake)
                : QStringLiteral("Not placed"));
}

void cHouseRulesFelt::showSettlement() {
    const cSettlement& s = *m_table.lastSettlement();
    // A hand without the three-card bet leaves the label showing its deal-time text.
    if (!s.threeCardPlaced)
        return;
    const QString hand(threeCardRankName(s.threeCardRank));
    // A paid bet of 10 reads "<hand name>: paid 10". Any other outcome reads as the rules' stake
    // lost, such as "Stake 5 lost".
    m_result->setText(s.threeCardPaid > 0
                          ? QStringLiteral("%1: paid %2").arg(hand).arg(s.threeCardPaid)
                          : QStringLiteral("Stake %1 lost").arg(m_table.rules().threeCardStake));
}
