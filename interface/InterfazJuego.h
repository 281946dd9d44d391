#pragma once
// The in-game interface until its own work lands: it has one screen, the game screen, always
// shown; no selection, no minimap and no panels, so a new troop or soldier needs no place in it
// and an entity that goes leaves nothing to forget. It keeps what the game tells it (the
// civilization it commands, the game manager, chat lines, notices, watched orders, the layout
// asked for) so that the game mode's work can be seen, and its hidden and locked flags.
#include <cstdint>
#include <string>
#include <vector>

#include "world/IInterfazJuego.h"

class CCamara;
class CGestorRedJuego;
class IModoJuego;

class CInterfazJuego : public IInterfazJuego {
public:
    static constexpr const char* kDisenyo = "GUI\\Interfaz\\InterfazJuego.GUI";
    static constexpr const char* kDisenyo640 = "GUI\\Interfaz\\InterfazJuego_640.GUI";

    // The game mode it serves and the mode's start argument. 0.
    [[nodiscard]] int32_t Init(IModoJuego* nuevoModo, int32_t argumento);
    void End();
    // The start of play after a mission load.
    void Iniciar() { iniciada = true; }
    bool EstaActiva() const { return activa; }
    bool EstaIniciada() const { return iniciada; }
    int32_t DarArgumento() const { return argumento; }
    IModoJuego* DarModo() const { return modo; }

    void PonerCamara(CCamara* nueva) { camara = nueva; }
    CCamara* DarCamara() const { return camara; }
    void PonerGestorRed(CGestorRedJuego* gestor) { gestorRed = gestor; }
    CGestorRedJuego* DarGestorRed() const { return gestorRed; }
    // Loads the screen layout file; 0.
    [[nodiscard]] int32_t CargarDisenyo(const char* fichero);
    const std::string& DarDisenyo() const { return disenyo; }

    // The game screen is the only screen, so it is always the one shown.
    bool MuestraPantallaJuego() const { return true; }
    void MostrarInicioRed(bool mostrar) { inicioRed = mostrar; }
    bool MuestraInicioRed() const { return inicioRed; }
    void PonerOculta(bool oculta) { this->oculta = oculta; }
    bool EstaOculta() const { return oculta; }
    void BloquearInterfaz(bool bloquear) { bloqueada = bloquear; }
    bool EstaBloqueada() const { return bloqueada; }

    void OlvidarUnidad(int32_t, bool) override {}
    void RegistrarEnte(int32_t, int32_t, int32_t) override {}
    void* RegistrarUnidad(int32_t) override { return nullptr; }
    void OlvidarEnte(int32_t, void*) override {}
    void RefrescarSeleccion() override {}
    void AnyadirAviso(const TAvisoJuego& aviso) override { avisos.push_back(aviso); }
    void NotificarOrden(int32_t codigo, const TEnteVigilado* entes, int32_t numero,
                        const char* nombre) override;
    void AnyadirMensajeChat(int32_t tipo, const char16_t* emisor, const char16_t* texto,
                            const char16_t* destinatario) override;
    void AnyadirTextoChat(const char16_t* texto) override;
    void PonerCivilizacion(CCivilizacion* nueva) override { civilizacion = nueva; }
    uint32_t DarFlagsInterfaz() const override { return bloqueada ? INTERFAZ_BLOQUEADA : 0; }
    bool RatonBloqueado() const override { return bloqueada; }

    CCivilizacion* DarCivilizacion() const { return civilizacion; }
    const std::vector<std::u16string>& DarLineasChat() const { return lineasChat; }
    const std::vector<TAvisoJuego>& DarAvisos() const { return avisos; }
    // The codes of the orders the watches heard of, in order.
    const std::vector<int32_t>& DarOrdenesVigiladas() const { return ordenesVigiladas; }

private:
    IModoJuego* modo = nullptr;
    int32_t argumento = 0;
    bool activa = false;
    bool iniciada = false;
    bool inicioRed = false;
    bool oculta = false;
    bool bloqueada = false;
    CCamara* camara = nullptr;
    CGestorRedJuego* gestorRed = nullptr;
    CCivilizacion* civilizacion = nullptr;
    std::string disenyo;
    std::vector<std::u16string> lineasChat;
    std::vector<TAvisoJuego> avisos;
    std::vector<int32_t> ordenesVigiladas;
};
