#pragma once
// What every menu controller is: a GUI screen stack over one layout file, the menus of which it
// shows one at a time inside a background window, switching to a requested one only at its next
// Tick (a menu is never destroyed inside its own event). The screen stack hands it every event
// its windows pass up; what it does with them is the derived controller's OnComando.
#include <cstdint>
#include <memory>

#include "gui/ReceptorEventosGUI.h"

class CDisplayDevice;
class CFabricaGUI;
class CGestorPantallas;
class CGestorRecursosGUI;
class CLectorGUI;
class CModoAplicacionMenu;
class CRenderContext;
class CVentanaGUI;

class CControladorMenus : public CReceptorEventosGUI {
public:
    static constexpr int kLongNombrePendiente = 256;

    CControladorMenus();
    ~CControladorMenus() override;
    CControladorMenus(const CControladorMenus&) = delete;
    CControladorMenus& operator=(const CControladorMenus&) = delete;

    // The navigation; the base does nothing.
    virtual void OnComando(const TEventoGUI& evento);
    // Loads the layout file with the factories; pictures and fonts load only when the display
    // has a render device. 0, or 1 after End when the layout cannot be read.
    [[nodiscard]] virtual int32_t Init(CModoAplicacionMenu* modo, CDisplayDevice* display,
                                       const char* fichero, CFabricaGUI* fabricaPantallas,
                                       CFabricaGUI* fabricaControles);
    virtual void End();
    // Performs a pending switch, then ticks the screen stack.
    virtual void Tick(uint32_t tiempo);
    virtual void Dibujar(CRenderContext* contexto);
    virtual void Actualizar(CRenderContext* contexto, float factor);

    // Asks for the menu of that name (null: an empty one) under the code; the last request of a
    // tick is the one performed at the next Tick. Longer names are cut to 255 characters.
    void PedirMenu(const char* nombre, int32_t codigo);

    void NotificarEvento(const TEventoGUI& evento) override { OnComando(evento); }

    bool EstaActivo() const { return activo; }
    CModoAplicacionMenu* DarModo() const { return modo; }
    CVentanaGUI* DarAnfitrion() const { return anfitrion; }
    CVentanaGUI* DarMenuActual() const { return menuActual; }
    int32_t DarCodigoActual() const { return codigoActual; }
    int32_t DarCodigoPendiente() const { return codigoPendiente; }
    const char* DarNombrePendiente() const { return nombrePendiente; }
    bool CambioPendiente() const { return cambioPendiente; }
    CGestorPantallas* DarPantallas() { return pantallas.get(); }
    CGestorRecursosGUI* DarRecursos() { return recursos.get(); }
    CLectorGUI* DarLector() { return lector.get(); }

protected:
    void PonerAnfitrion(CVentanaGUI* ventana) { anfitrion = ventana; }

private:
    // Tells the current menu it is left and takes it away.
    void QuitarMenuActual();
    // Creates the pending menu and makes it current.
    void MostrarMenuPendiente();

    bool activo = false;
    CModoAplicacionMenu* modo = nullptr;
    CVentanaGUI* anfitrion = nullptr;
    CVentanaGUI* menuActual = nullptr;
    // Held apart so that users of the controller need not see the layout reader's header.
    std::unique_ptr<CGestorPantallas> pantallas;
    std::unique_ptr<CGestorRecursosGUI> recursos;
    std::unique_ptr<CLectorGUI> lector;
    int32_t codigoActual = -1;
    int32_t codigoPendiente = -1;
    char nombrePendiente[kLongNombrePendiente] = "";
    bool cambioPendiente = false;
};
