#pragma once

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QStatusBar;
class QToolBar;

// One scale profile of the "Balanza" menu: its row (0 to 9) and its name.
struct Perfil_Balanza {
    int fila = 0;
    QString nombre;
};

// The named profile rows in row order; row 0 is always "Kelta\Vesko", rows 1 to 9 are the
// `Nombre` of sections "Comunicacion", "Comunicacion2" ... "Comunicacion9" when not empty.
QList<Perfil_Balanza> Perfiles_Balanza();
// The row stored for a chosen name: the highest row of that name, 0 when no row has it.
int Fila_Perfil(const QList<Perfil_Balanza> &perfiles, const QString &nombre);

// Where a window opens whose stored place and size are `guardado`: there when no part of it
// lies outside the screens' areas `pantallas`, else centred on the first of them (the primary
// screen). Without a screen, the stored place.
QRect Lugar_Visible(const QRect &guardado, const QList<QRect> &pantallas);

// The main window: menus, toolbar and status bar of the whole run. Its entries follow the
// level of the logged-in user and the settings `MostrarPeso` and `MostrarCV`; the weighing
// window and the control station take its place on the screen while they are open.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // Makes the window of the given class name that the main window opens, owned by `dueno`
    // (nullptr for none). Empty (the default) makes the program's own windows; tests put
    // stand-ins here.
    using Fabrica = std::function<QWidget *(const QString &nombre, QWidget *dueno)>;
    static Fabrica &Fabrica_Ventanas();

    // Runs once, when start-up loads the window.
    void Form_Load();
    // Runs when the window closes; closing ends the program and cannot be cancelled.
    void Form_Unload();

    void mnuCopiarBase_Click();
    void mnuFilePageSetup_Click();
    void mnuFileExit_Click();
    void pesar_Click();
    void mnuControlV_Click();
    void clientes_Click();
    void Productos_Click();
    void transportistas_Click();
    void operarios_Click();
    void mnuContrasenias_Click();
    void mnuViewDataPLANILLA_Click();
    void mnuViewDataPENDFILE_Click();
    void mnuViewDataTotCli_Click();
    void mnuViewDataTotPro_Click();
    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();
    void mnuViewOptions_Click();
    void mnuBalanza1_Click();
    void mnuBalanza2_Click();
    void mnuHelpContents_Click();
    void mnuHelpSearch_Click();
    void mnuHelpAbout_Click();
    // A toolbar button pressed, dispatched by its key (letter case counts).
    void tbToolBar_ButtonClick(const QString &key);

    // Gives the toolbar the pictures for a screen of this width in pixels: the small ones of
    // `ImageList2` on a screen exactly 640 pixels wide, those of `imlIcons` on any other.
    void Ajustar_Imagenes(int anchoPantalla);
    // Stores the toolbar's arrangement in the per-user store.
    void Guardar_Barra();

    // Toolbar button 1 to 18 (separators included).
    QAction *Boton(int index) const;

    QToolBar *tbToolBar;
    QStatusBar *sbStatusBar;
    QLabel *sbStatusBar_Panel1;
    QList<QIcon> imlIcons;
    QList<QIcon> ImageList2;

    QMenu *mnuFile;
    QMenu *mnuView;
    QMenu *mnuUsuarios;
    QMenu *mnuBalanza;
    QMenu *mnuHelp;
    QAction *mnuCopiarBase;
    QAction *mnuFilePageSetup;
    QAction *mnuFileExit;
    QAction *pesar;
    QAction *mnuControlV;
    QAction *clientes;
    QAction *Productos;
    QAction *transportistas;
    QAction *operarios;
    QAction *mnuContrasenias;
    QAction *mnuViewDataPLANILLA;
    QAction *mnuViewDataPENDFILE;
    QAction *mnuViewDataTotCli;
    QAction *mnuViewDataTotPro;
    QAction *mnuViewToolbar;
    QAction *mnuViewStatusBar;
    QAction *mnuViewOptions;
    QAction *mnuBalanza1;
    QAction *mnuBalanza2;
    QAction *mnuHelpContents;
    QAction *mnuHelpSearch;
    QAction *mnuHelpAbout;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Crear_Menus();
    void Crear_Barra();
    void Ocultar_Por_Nivel();
    // Whether the user's level may copy the database (its entry is hidden from the others).
    static bool Puede_Copiar_Base();
    // Hides each toolbar separator that no visible button follows before the next separator.
    void Ajustar_Separadores();
    void Abrir_Modal(const QString &nombre, QWidget *dueno);
    void Abrir_En_Lugar(const QString &nombre);
    void Ventana_Cerrada();
    void Elegir_Perfil(const QString &caption, const QString &key);
    void Terminar_Programa();

    QList<QAction *> botones_;
    QPointer<QWidget> ventanaEnLugar_; // the weighing window or the control station while open
    std::unique_ptr<QPrinter> impresora_;
    bool cargada_ = false;
    bool cerrando_ = false;
};
