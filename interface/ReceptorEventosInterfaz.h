#pragma once
// The listener of the interface's screen stack: every click on an in-game widget ends here as a
// GUI event, and the source control's id says what it means. Order buttons run their order code,
// the minimap turns clicks into camera jumps or orders at a map point, the icons select troops,
// the group buttons select or assign groups, the tabs switch the orders page and the chat box
// sends its line. It is the one place where the interface's controls meet its operations.
#include <cstdint>

#include "base/Vector2D.h"
#include "gui/ReceptorEventosGUI.h"

class CIconoTropa;
class CInterfazJuego;
class CMiniMapa;
class CTropa;

class CReceptorEventosInterfaz : public CReceptorEventosGUI {
public:
    // The ids the layouts and the panels give the controls.
    enum : int32_t {
        ID_BOTON_ORDEN = 0,
        ID_MINIMAPA = 1,
        ID_MOSTRAR = 2,
        ID_ICONO_SELECCION = 5,
        ID_ICONO_INFO = 6,
        ID_ICONO_CONTENIDO = 7,
        ID_PESTANYA_BASICO = 8,
        ID_PESTANYA_ESPECIFICAS = 9,
        ID_PESTANYA_BUILDER = 10,
        ID_CHAT = 12,
        ID_GRUPO = 13,
        ID_AVISO_ANTERIOR = 14,
        ID_SIGUIENTE_EXPLORADOR = 15,
        ID_SIGUIENTE_ESPECIAL = 16,
        ID_SIGUIENTE_PUEBLO = 17,
        ID_MODO_DEFECTO = 18,
        NUM_IDS = 19,
    };

    // Keeps the interface; 0.
    [[nodiscard]] int32_t Init(CInterfazJuego* nuevaInterfaz);
    // Whether it was started.
    bool End();
    bool EstaIniciado() const { return iniciado; }
    void NotificarEvento(const TEventoGUI& evento) override;

private:
    bool Tecla(uint32_t tecla) const;
    void EventoChat(CControlGUI* edit, int32_t tipo);
    void ClicMiniMapa(CMiniMapa& miniMapa, int32_t tipo, int32_t valor);
    // Whether the click's point lies off the map (the point is clamped onto it then).
    bool PuntoMiniMapa(const CMiniMapa& miniMapa, TVector2D* punto) const;
    void OrdenArmadaEnMapa(const TVector2D& punto, bool forzar);
    void MoverEnMapa(const TVector2D& punto, uint32_t opciones);
    void MirarMapa(const TVector2D& punto);
    void ClicIcono(CIconoTropa& icono, int32_t tipo, int32_t valor);
    void ClicIconoContenido(CIconoTropa& icono, int32_t tipo);
    void SacarDeContenedor(const CTropa& tropa);
    void ClicGrupo(int32_t grupo, int32_t tipo, int32_t valor);
    void ClicSinGrupo(bool anyadir);
    void ClicGrupoConCtrl(int32_t grupo, bool conservar);
    void SeleccionarYCentrar(int32_t grupo);

    CInterfazJuego* interfaz = nullptr;
    bool iniciado = false;
};
