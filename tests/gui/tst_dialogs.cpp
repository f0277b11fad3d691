/*
 * Tests the game's dialogs and message boxes: frmResetBalance on a temporary settings store, the
 * yes/no and several-choice boxes of cMessageBoxMessenger, frmAbout and frmHowToPlay. Each modal
 * dialog is driven from a zero-delay timer that fires inside the dialog's own event loop, checks
 * the active modal widget and plays the player's keys and clicks. The reset dialog reports to a
 * cRecordingMessenger, so every message the player would see is compared as text, and the stored
 * balance is read back from the store.
 */
#include "GuiTestSupport.h"
#include "bankroll/SettingsKeys.h"
#include "bankroll/cSettingsStore.h"
#include "dialogs/cMessageBoxMessenger.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmHowToPlay.h"
#include "dialogs/frmResetBalance.h"
#include "release/ReleaseText.h"
#include "rules/cPayTable.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

namespace {

// The exact texts the reset dialog shows for input that is not a number and for a negative number.
const QString kNotANumber = QStringLiteral("Um... try entering a number!");
const QString kNegative =
    QStringLiteral("     Think positive!     \n\nStart with a positive number!");

// The reset dialog on a temporary settings folder holding a balance of 250.
struct Reset {
    // Members are initialised in declaration order, so dir must come before store, which is built
    // on its path. dialog is declared last and is therefore destroyed first, before the store and
    // messenger it was given.
    QTemporaryDir dir;
    cSettingsStore store{dir.path()};
    cRecordingMessenger messenger;
    std::unique_ptr<frmResetBalance> dialog;

    Reset() {
        // The balance is written before the dialog is made, so every test starts from 250.
        store.writeSetting(SettingsKeys::Application, SettingsKeys::Section, SettingsKeys::Balance,
                           QStringLiteral("250"));
        dialog = std::make_unique<frmResetBalance>(store, messenger);
    }
    QString stored() const {
        // The fallback is returned only when no balance is stored at all, and it can never be
        // mistaken for a number.
        return store.readSetting(SettingsKeys::Application, SettingsKeys::Section,
                                 SettingsKeys::Balance, QStringLiteral("<none>"));
    }
    QPushButton* button(const char* name) const {
        // Looks a button up by object name, such as cmdOK or cmdCancel.
        return dialog->findChild<QPushButton*>(QLatin1String(name));
    }
    // Runs the dialog modally, as the table does, while script plays the player.
    void runModally(const std::function<void()>& script) {
        bool ran = false;
        // A zero-delay timer fires only once run() has entered the dialog's modal loop, so the
        // script acts on a dialog that is already modal.
        QTimer::singleShot(0, [&] {
            QCOMPARE(QApplication::activeModalWidget(), dialog.get());
            script();
            ran = true;
            // If the script left the dialog open, Cancel closes it so that run() returns.
            if (dialog->isVisible())
                dialog->cmdCancel_Click();
        });
        cDialogRunner().run(*dialog);
        // Shows that the script ran at all; a failed check inside the lambda returns from the
        // lambda only.
        QVERIFY(ran);
    }
};

} // namespace

class tst_Dialogs : public QObject {
    Q_OBJECT
private slots:
    void enterDecidesWhatIsStored_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: stored and closed
        QTest::addColumn<QString>("stored");
        // An empty message column means the value is stored and the dialog closes. The stored
        // column is what is read back afterwards, and 250 there means nothing changed.
        QTest::newRow("not a number") << "lots" << kNotANumber << "250";
        QTest::newRow("negative") << "-5" << kNegative << "250";
        // Negative input too large for 32 bits still gets the negative message, not the
        // not-a-number one.
        QTest::newRow("negative past 32 bits") << "-99999999999" << kNegative << "250";
        QTest::newRow("zero") << "0"
                              << ""
                              << "0";
        // Surrounding spaces are accepted, and 12.5 is stored as 12.
        QTest::newRow("rounded") << " 12.5 "
                                 << ""
                                 << "12";
        // A positive value too large for 32 bits is stored as 10000.
        QTest::newRow("past 32 bits") << "99999999999"
                                      << ""
                                      << "10000";
    }
    void enterDecidesWhatIsStored() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        Reset r;
        r.dialog->show();
        // The credits field has the focus as soon as the dialog shows, so typed keys go straight
        // into it.
        QCOMPARE(r.dialog->focusWidget(), r.dialog->txtCreds());
        QTest::keyClicks(r.dialog->txtCreds(), typed);
        QTest::keyClick(r.dialog->txtCreds(), Qt::Key_Return); // Enter is OK
        const bool closed = message.isEmpty();
        // Exactly one message when the input is refused, and none when it is stored.
        QCOMPARE(r.messenger.m_messages, closed ? QStringList() : QStringList{message});
        QCOMPARE(r.dialog->isVisible(), !closed);
        QCOMPARE(r.dialog->m_reallyReset, closed);
        // result() stays Rejected, QDialog's initial value, while the dialog is open, and becomes
        // Accepted once the value is stored.
        QCOMPARE(r.dialog->result(), closed ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(r.dialog->txtCreds()->text(), typed); // kept for another try
        QCOMPARE(r.stored(), stored);
    }

    // Esc neither cancels nor closes: the dialog stays open, modal, and an
    // Enter after it still stores what was typed.
    void escapeDoesNothing() {
        Reset r;
        r.runModally([&] {
            QTest::keyClicks(r.dialog->txtCreds(), QStringLiteral("777"));
            // Esc is sent both to the field and to the dialog itself.
            QTest::keyClick(r.dialog->txtCreds(), Qt::Key_Escape);
            QTest::keyClick(r.dialog.get(), Qt::Key_Escape);
            QVERIFY(r.dialog->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), r.dialog.get());
            QCOMPARE(r.dialog->txtCreds()->text(), QStringLiteral("777"));
            QTest::keyClick(r.dialog->txtCreds(), Qt::Key_Return);
        });
        // The Enter that follows the Esc presses accepted the dialog and stored the typed 777.
        QCOMPARE(r.dialog->result(), int(QDialog::Accepted));
        QVERIFY(r.dialog->m_reallyReset);
        QCOMPARE(r.stored(), QStringLiteral("777"));
        QVERIFY(r.messenger.m_messages.isEmpty());
    }

    void cancelAndCloseBoxChangeNothing_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void cancelAndCloseBoxChangeNothing() {
        QFETCH(bool, closeBox);
        Reset r;
        r.runModally([&] {
            // setText instead of typing, since only the value in the field matters before the
            // dialog is dismissed.
            r.dialog->txtCreds()->setText(QStringLiteral("777"));
            if (closeBox)
                r.dialog->close();
            else
                QTest::mouseClick(r.button("cmdCancel"), Qt::LeftButton);
            // Either way, the dialog must be closed before the script ends.
            QVERIFY(!r.dialog->isVisible());
        });
        QCOMPARE(r.dialog->result(), int(QDialog::Rejected));
        QVERIFY(!r.dialog->m_reallyReset);
        // The balance is still the 250 that Reset wrote.
        QCOMPARE(r.stored(), QStringLiteral("250"));
        QVERIFY(r.messenger.m_messages.isEmpty());
    }

    void okIsTheDefaultButton() {
        Reset r;
        QVERIFY(r.button("cmdOK")->isDefault());
        // Cancel is neither default nor auto-default, so giving it the focus does not make it the
        // default, and Enter keeps going to OK.
        QVERIFY(!r.button("cmdCancel")->isDefault() && !r.button("cmdCancel")->autoDefault());
    }

    void failedSaveSaysWhyAndStaysOpen() {
        Reset r;
        // A folder where the settings file should be: it can be neither read
        // nor replaced.
        const QString path = r.store.filePath(SettingsKeys::Application);
        QVERIFY(QFile::remove(path) && QDir().mkdir(path));
        r.dialog->show();
        r.dialog->txtCreds()->setText(QStringLiteral("500"));
        QTest::mouseClick(r.button("cmdOK"), Qt::LeftButton);
        // The failed save keeps the dialog open with m_reallyReset false, just as a refused entry
        // does.
        QVERIFY(r.dialog->isVisible());
        QVERIFY(!r.dialog->m_reallyReset);
        QCOMPARE(r.messenger.m_messages.size(), 1);
        const QString message = r.messenger.m_messages.front();
        QVERIFY2(message.startsWith(QStringLiteral("The new balance could not be saved.\n")),
                 qPrintable(message));
        // The message names the settings file's path.
        QVERIFY2(message.contains(path), qPrintable(message));
        // The folder is left in place after the failed save.
        QVERIFY(QFileInfo(path).isDir());
    }

    // The table's question before it replaces a stored balance it did not
    // load: only a deliberate Yes says yes.
    void questionDefaultsToNo_data() {
        QTest::addColumn<int>("key"); // 0: click Yes
        QTest::addColumn<bool>("answer");
        // Enter and Esc must both answer No; only the row that clicks Yes expects true.
        QTest::newRow("Enter") << int(Qt::Key_Return) << false;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
        QTest::newRow("Yes clicked") << 0 << true;
    }
    void questionDefaultsToNo() {
        QFETCH(int, key);
        QFETCH(bool, answer);
        cMessageBoxMessenger messenger;
        bool ran = false;
        // ask() runs a modal box and blocks; the timer acts inside its loop, finds the box as the
        // active modal widget and answers it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QString::fromLatin1(kMessageTitle));
            QCOMPARE(box->text(), QStringLiteral("Replace it?"));
            // No is the default button, which is why Enter answers No.
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            if (key == 0)
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key(key));
            ran = true;
        });
        QCOMPARE(messenger.ask(QStringLiteral("Replace it?")), answer);
        QVERIFY(ran);
    }
    void aboutIsModalAndClosesOnlyWithOk() {
        QWidget table; // any window behind it
        // A button on the window behind, owned by table, so the test can show that it lies outside
        // the modal dialog.
        auto* deal = new QPushButton(QStringLiteral("Deal"), &table);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        frmAbout about;
        bool checked = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            QCOMPARE(modal, &about);
            // Esc must leave the About box open.
            QTest::keyClick(modal, Qt::Key_Escape);
            QVERIFY(about.isVisible());
            // The window behind takes no input meanwhile.
            QVERIFY(!QApplication::activeModalWidget()->isAncestorOf(deal));
            // Enter on the focused widget, as the player would press it, closes the box as
            // accepted.
            QTest::keyClick(about.focusWidget(), Qt::Key_Return);
            checked = true;
        });
        cDialogRunner().run(about);
        QVERIFY(checked);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    // The version and the month come from the build's definitions, in
    // English whatever the locale, and are painted whole in their places.
    void aboutShowsTheBuildsVersionAndMonth() {
        const QLocale before;
        // A German default locale is set only while the About box is built and is then restored,
        // so the labels are checked against English names whatever the locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        frmAbout about;
        QLocale::setDefault(before);
        // LIR_RELEASE_DATE must parse as an ISO date; the label shows its month in English and its
        // year.
        const QDate day = QDate::fromString(QStringLiteral(LIR_RELEASE_DATE), Qt::ISODate);
        QVERIFY(day.isValid());
        // Indexed by month() − 1, since QDate months run from 1 to 12.
        static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
        const QString month =
            QStringLiteral("%1 %2").arg(QLatin1String(kMonths[day.month() - 1])).arg(day.year());
        const QList<std::pair<const char*, QString>> expected{
            {"lblVersion", QStringLiteral("v " LIR_VERSION)}, {"lblDate", month}};
        for (const auto& [name, text] : expected) {
            auto* label = about.findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(label, name);
            QCOMPARE(label->text(), text);
            label->grab(); // as the player sees it: painted
            // The text's width in the label's font must not exceed the label's content width, so
            // the text is painted whole.
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <=
                         label->contentsRect().width(),
                     name);
        }
    }
    // The longest month name fits the date's place too, and every month is
    // spelled in English.
    void everyMonthIsEnglishAndFits() {
        frmAbout about;
        auto* label = about.findChild<QLabel*>(QStringLiteral("lblDate"));
        QVERIFY(label);
        // monthAndYear gives the English month name and the year, whatever the day of the month.
        QCOMPARE(monthAndYear(QDate(2027, 1, 31)), QStringLiteral("January 2027"));
        QCOMPARE(monthAndYear(QDate(2026, 12, 1)), QStringLiteral("December 2026"));
        // An invalid date gives an empty string.
        QCOMPARE(monthAndYear(QDate()), QString());
        // All twelve months of one year are measured, so the longest name also fits the date's
        // place.
        for (int m = 1; m <= 12; ++m)
            QVERIFY2(
                QFontMetrics(label->font()).horizontalAdvance(monthAndYear(QDate(2026, m, 1))) <=
                    label->contentsRect().width(),
                qPrintable(monthAndYear(QDate(2026, m, 1))));
    }

    // The coach's warning: Enter and Esc both take the safe choice.
    void choiceDefaultsAsAsked_data() {
        QTest::addColumn<int>("key"); // 0: click the first choice
        QTest::addColumn<int>("picked");
        // Enter and Esc each expect index 2, "Go back"; clicking "Ride anyway" expects index 0.
        QTest::newRow("Enter") << int(Qt::Key_Return) << 2;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 2;
        QTest::newRow("first clicked") << 0 << 0;
    }
    void choiceDefaultsAsAsked() {
        QFETCH(int, key);
        QFETCH(int, picked);
        cMessageBoxMessenger messenger;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QString::fromLatin1(kMessageTitle));
            // The box offers one button for each of the three choices.
            QCOMPARE(box->buttons().size(), 3);
            if (key == 0) {
                // The button is found by its text, so the order of the box's buttons does not
                // matter.
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == QLatin1String("Ride anyway"))
                        QTest::mouseClick(button, Qt::LeftButton);
            } else
                QTest::keyClick(box, Qt::Key(key));
            ran = true;
        });
        const QStringList choices{"Ride anyway", "Take down instead", "Go back"};
        // Both trailing arguments are 2 here, and Enter and Esc must each return that index.
        const int got = messenger.choose(QStringLiteral("Sure?"), choices, 2, 2);
        QVERIFY(ran);
        QCOMPARE(got, picked);
    }

    // Both pay tables, every row of the game's own table in its words, and
    // the player's own files by their paths.
    void howToPlayListsEveryPayLine() {
        // One path holds a space, and each path must still appear in the text exactly as given.
        const frmHowToPlay::Files files{QStringLiteral("/home/p/.config/balance file.ini"),
                                        QStringLiteral("/home/p/.config/coach.ini"),
                                        QStringLiteral("/home/p/.local/share/game")};
        frmHowToPlay help(files);
        QList<QStringList> tables;
        // Walks only the root frame's direct child frames and keeps those that are tables, in
        // document order: the main pay table first, then the bonus table.
        QTextFrame* root = help.text()->document()->rootFrame();
        for (QTextFrame* frame : root->childFrames())
            if (auto* table = qobject_cast<QTextTable*>(frame)) {
                QStringList rows;
                for (int r = 0; r < table->rows(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        // Selecting from a cell's first to its last cursor position gives the
                        // cell's whole text; the cells of a row are joined with " | " into one
                        // string.
                        QTextCursor cursor = cell.firstCursorPosition();
                        cursor.setPosition(cell.lastCursorPosition().position(),
                                           QTextCursor::KeepAnchor);
                        cells << cursor.selectedText();
                    }
                    rows << cells.join(QStringLiteral(" | "));
                }
                tables << rows;
            }
        // At least two tables are required, and only the first two are compared.
        QVERIFY(tables.size() >= 2);
        QStringList main, bonus;
        for (const cPayRow& row : cPayTable::rows()) {
            // Every pay row appears in the main table, in cPayTable's order, as its name and its
            // multiplier "to 1".
            main << QStringLiteral("%1 | %2 to 1").arg(QString(row.handName)).arg(row.multiplier);
            // Only rows with a bonus above zero appear in the bonus table, as their name and
            // credits.
            if (row.bonus > 0)
                bonus
                    << QStringLiteral("%1 | %2 credits").arg(QString(row.handName)).arg(row.bonus);
        }
        QCOMPARE(tables[0], main);
        QCOMPARE(tables[1], bonus);
        const QString text = help.text()->toPlainText();
        // Each of the three paths in Files must appear in the help text.
        for (const QString& path : {files.balance, files.coach, files.historyFolder})
            QVERIFY2(text.contains(path), qPrintable(path));
        // Every key named here must appear somewhere in the text.
        for (const char* key : {"F1", "F2", "F3", "F4", "Alt+D", "Alt+M", "Alt+T", "Alt+L", "Alt+R",
                                "Alt+C", "Alt+A", "Esc", "Enter"})
            QVERIFY2(text.contains(QLatin1String(key)), key);
    }
};

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
