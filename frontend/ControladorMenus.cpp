/*
 * Runs the menus of one layout file, replacing the current one only when a tick begins. A request
 * just records a name and a code; the next Tick removes the old menu, creates the new one and then
 * ticks the screens. Menus go inside the host window when one is set, and straight onto the screen
 * stack otherwise. Init has to succeed before menus can be shown, and it can be called again,
 * since it ends the earlier state first.
 */
#include "frontend/ControladorMenus.h"

#include "base/Texto.h"
#include "gui/GestorPantallas.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/LectorGUI.h"
#include "gui/ServiciosGUI.h"
#include "gui/VentanaGUI.h"
#include "render/device/DisplayDevice.h"

CControladorMenus::CControladorMenus()
    : pantallas(std::make_unique<CGestorPantallas>()),
      recursos(std::make_unique<CGestorRecursosGUI>()),
      lector(std::make_unique<CLectorGUI>()) {}

CControladorMenus::~CControladorMenus() {
    // In a destructor the virtual call reaches this class's End, as the derived part is already
    // gone.
    End();
}

void CControladorMenus::OnComando(const TEventoGUI& /*evento*/) {}

int32_t CControladorMenus::Init(CModoAplicacionMenu* nuevoModo, CDisplayDevice* display,
                                const char* fichero, CFabricaGUI* fabricaPantallas,
                                CFabricaGUI* fabricaControles) {
    // Only this part: a derived controller's End would free the factories it is handing in.
    CControladorMenus::End();
    CRenderDevice* renderDevice = display != nullptr ? display->DarRenderDevice() : nullptr;
    plat::GfxSystem* directDraw = display != nullptr ? display->DarDirectDraw() : nullptr;
    // The order matters: the resources are started from the layout reader, so the layout must be
    // loaded before them. The first failure skips the remaining steps.
    if (pantallas->Init(recursos.get()) != 0 ||
        lector->Cargar(fichero, fabricaPantallas, fabricaControles) != 0 ||
        recursos->Init(lector.get(), renderDevice, directDraw) != 0) {
        CControladorMenus::End();
        return 1;
    }
    pantallas->PonerReceptor(this);
    anfitrion = nullptr;
    menuActual = nullptr;
    cambioPendiente = false;
    nombrePendiente[0] = '\0';
    modo = nuevoModo;
    activo = true;
    codigoPendiente = -1;
    return 0;
}

void CControladorMenus::End() {
    // The stack goes first: its screens give their styles back to the resources.
    pantallas->End();
    recursos->End();
    lector->End();
    anfitrion = nullptr;
    menuActual = nullptr;
    cambioPendiente = false;
    activo = false;
}

void CControladorMenus::PedirMenu(const char* nombre, int32_t codigo) {
    // The name is copied, so the caller's buffer need not last until the Tick. A second request
    // overwrites both name and code.
    CopiarTextoCortado(nombrePendiente, sizeof(nombrePendiente), nombre != nullptr ? nombre : "");
    cambioPendiente = true;
    codigoPendiente = codigo;
    DarServiciosGUI()->QuitarTooltip(-1);
}

void CControladorMenus::Tick(uint32_t tiempo) {
    if (cambioPendiente) {
        QuitarMenuActual();
        MostrarMenuPendiente();
        cambioPendiente = false;
    }
    pantallas->Tick(tiempo);
}

void CControladorMenus::QuitarMenuActual() {
    if (menuActual == nullptr) {
        return;
    }
    // The menu is told while it is still attached. The host must be the one it was shown in, as it
    // decides which way the menu is removed.
    menuActual->Desactivar();
    if (anfitrion != nullptr) {
        anfitrion->QuitarHijo(menuActual);
    } else {
        pantallas->Desapilar();
    }
    menuActual = nullptr;
}

void CControladorMenus::MostrarMenuPendiente() {
    CVentanaGUI* nuevo = lector->CrearPantalla(pantallas.get(), nombrePendiente, anfitrion);
    // If the menu cannot be created, none is current and codigoActual keeps the code of the
    // previous one.
    if (nuevo == nullptr) {
        return;
    }
    if (anfitrion != nullptr) {
        anfitrion->AnyadirHijo(nuevo);
        anfitrion->EnfocarPrimero();
        // The keys reach the menu's first control: Enter fires it, Tab moves on.
        nuevo->EnfocarPrimero();
    } else {
        pantallas->Apilar(nuevo);
        nuevo->EnfocarPrimero();
    }
    menuActual = nuevo;
    codigoActual = codigoPendiente;
    // Activated last, so that code run by the activation already finds this menu and its code as
    // the current ones.
    nuevo->Activar();
}

void CControladorMenus::Dibujar(CRenderContext* contexto) {
    pantallas->Dibujar(contexto);
}

void CControladorMenus::Actualizar(CRenderContext* /*contexto*/, float factor) {
    pantallas->Actualizar(factor, factor);
}
