#pragma once

#include <QMainWindow>

#include <functional>

class MainWindow;
class QAction;
class QMenu;
class cResizeMemory;
class cSettingsStore;

// The window the player sees: a menu bar over the table, and the table drawn
// as large as the window allows, kept in proportion, with felt around it.
// The zoom keys step the window through the table's fixed sizes; resizing or
// maximising it scales the table to fit. Every menu item does what a control
// or key of the table does, through that control, so its rules stay the
// table's.
class frmTableWindow : public QMainWindow {
    Q_OBJECT
public:
    // Takes the table as its own: it is deleted with this window.
    // zoomPercent: the step to open at, made smaller when the screen is.
    frmTableWindow(MainWindow* table, cSettingsStore& settings, int zoomPercent,
                   QWidget* parent = nullptr);

    MainWindow& table() const { return m_table; }
    int zoomPercent() const { return m_percent; }

    void zoomIn();
    void zoomOut();
    void zoomToActualSize();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QAction* addItem(QMenu* menu, const QString& text, const QString& key,
                     const std::function<void()>& action);
    QAction* clickItem(QMenu* menu, const QString& text, const QString& key, const char* control);
    void zoomTo(int percent, bool remember);
    void fitTable();
    void followControls(QMenu* menu);

    MainWindow& m_table;
    cSettingsStore& m_settings;
    QWidget* m_felt = nullptr;
    cResizeMemory* m_resizeMemory = nullptr;
    bool m_fitted = false;
    int m_percent = 100;
};
