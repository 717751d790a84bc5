#pragma once

#include <QMainWindow>

// The main window: menus, toolbar and status bar of the whole run.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);

    // Runs once, when start-up loads the window.
    void Form_Load();
};
