#pragma once
// The in-game interface until its own work lands: it has one screen, the game screen, always
// shown; no selection, no minimap and no panels, so a new troop or soldier needs no place in it
// and an entity that goes leaves nothing to forget. It keeps what the game tells it (the
// civilization it commands, the game manager, chat lines, notices, voice cues, watched orders,
// the layout asked for, the 3D view, the frame's fraction, the victory label, the chat recipient,
// the menu that takes the input) so that the game mode's work can be seen, and its hidden, locked
// and other flags. Its 2D part draws only the victory label; its result screen ends the game at
// once.
#include <cstdint>
#include <string>
#include <vector>

#include "interface/GrabadorCamara.h"
#include "interface/PanelTutorial.h"
#include "interface/VigilanciaOrdenes.h"
#include "map/IRenderContext.h"
#include "world/IInterfazJuego.h"

class CCamara;
class CGestorPantallas;
class CGestorRedJuego;
class CRenderContext;
class IModoJuegoInterfaz;
class IModoJuego;

// Chat recipients: everybody, one named player, the allies, the enemies; 6 stands for the
// alternative recipient.
enum : int32_t {
    CHAT_TODOS = 0,
    CHAT_JUGADOR = 1,
    CHAT_ALIADOS = 2,
    CHAT_ENEMIGOS = 3,
    CHAT_ALTERNATIVO = 6,
};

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
    // One step of the camera's state at that tick into the camera sequence being recorded.
    // 0, or 1 without a camera or when the file cannot be created.
    [[nodiscard]] int32_t GrabarPasoCamara(const char* fichero, uint32_t tick);
    void PonerGestorRed(CGestorRedJuego* gestor) { gestorRed = gestor; }
    CGestorRedJuego* DarGestorRed() const { return gestorRed; }
    // Loads the screen layout file; 0.
    [[nodiscard]] int32_t CargarDisenyo(const char* fichero);
    const std::string& DarDisenyo() const { return disenyo; }

    // The game screen is the only screen, so it is always the one shown.
    bool MuestraPantallaJuego() const { return true; }
    void MostrarInicioRed(bool mostrar) { inicioRed = mostrar; }
    bool MuestraInicioRed() const { return inicioRed; }
    // Hides or shows the panels; the game screen and the sound are the real interface's.
    void OcultarInterfaz(bool ocultar, bool /*mantenerPantallaJuego*/, bool /*sonido*/) {
        oculta = ocultar;
    }
    bool IsOculta() const { return oculta; }
    void BloquearInterfaz(bool bloquear) { bloqueada = bloquear; }
    bool EstaBloqueada() const { return bloqueada; }
    // The game screen, the root of the interface's screens, exists while the interface is active.
    bool HayPantallaRaiz() const { return activa; }
    void OcultarPantallaRaiz(bool ocultar) { raizOculta = ocultar; }
    bool PantallaRaizOculta() const { return raizOculta; }
    // The screens that take the window's input instead of the interface (null: the interface).
    void PonerDestinoEntrada(CGestorPantallas* destino) { destinoEntrada = destino; }
    CGestorPantallas* DarDestinoEntrada() const { return destinoEntrada; }
    // The game that the result screen ends.
    void PonerModoAplicacion(IModoJuegoInterfaz* nuevo) { modoAplicacion = nuevo; }

    // --- the frame ---
    void Tick(uint32_t /*tiempo*/) { ++ticks; }
    int32_t DarNumTicks() const { return ticks; }
    void PonerRectanguloVista(const TRectViewport& rect) { rectanguloVista = rect; }
    const TRectViewport& DarRectanguloVista() const { return rectanguloVista; }
    void Actualizar(CRenderContext* /*contexto*/, float nuevaFraccion) { fraccion = nuevaFraccion; }
    float DarFraccion() const { return fraccion; }
    void Dibujar3D(CRenderContext* /*contexto*/) {}
    void Dibujar2D(CRenderContext* contexto);
    // The clock's text, minutes and seconds of the world's time; empty without a world.
    const char16_t* DarReloj();
    // Rebuilds the tutorial panel from the texts reloaded.
    void ReconstruirTutorial() { ++tutorialesReconstruidos; }
    int32_t DarTutorialesReconstruidos() const { return tutorialesReconstruidos; }

    // --- panels and labels ---
    void PonerVelocidadScroll(float velocidad) { velocidadScroll = velocidad; }
    float DarVelocidadScroll() const { return velocidadScroll; }
    void RefrescarPaneles() { ++panelesRefrescados; }
    int32_t DarPanelesRefrescados() const { return panelesRefrescados; }
    void MostrarPanelXtraInfo(bool ocultar) { panelXtraInfo = !ocultar; }
    bool MuestraPanelXtraInfo() const { return panelXtraInfo; }
    // The victory label with the text of the key, or hidden.
    void MostrarRotuloVictoria(bool mostrar, const char* clave);
    // The key of the label shown; empty while hidden.
    const std::string& DarRotuloVictoria() const { return rotuloVictoria; }
    // The mission's result screen: in this form it ends the game with the result at once.
    void MostrarPantallaResultado(bool victoria);
    void PonerFlagsInterfaz(uint32_t nuevos) { flags = nuevos; }

    // --- chat ---
    void PonerDestinatarioChat(int32_t tipo, const char16_t* nombre);
    void PonerDestinatarioAlternativo(int32_t tipo) { destinatarioAlternativo = tipo; }
    int32_t DarDestinatarioChat() const { return destinatarioChat; }
    int32_t DarDestinatarioAlternativo() const { return destinatarioAlternativo; }
    const char16_t* DarNombreDestinatario() const { return nombreDestinatario.c_str(); }

    void OlvidarUnidad(int32_t, bool) override {}
    void RegistrarEnte(int32_t, int32_t, int32_t) override {}
    void* RegistrarUnidad(int32_t) override { return nullptr; }
    void OlvidarEnte(int32_t, void*) override {}
    void RefrescarSeleccion() override {}
    void AnyadirAviso(const TAvisoJuego& aviso) override { avisos.push_back(aviso); }
    void NotificarOrden(int32_t codigo, const TEnteVigilado* entes, int32_t numero,
                        const char* nombre) override;
    IVigilanciaOrdenes* DarVigilanciaOrdenes() override { return &vigilancias; }
    IPanelTutorial* DarPanelTutorial() override { return &tutorial; }
    void AnyadirMensajeChat(int32_t tipo, const char16_t* emisor, const char16_t* texto,
                            const char16_t* destinatario) override;
    void AnyadirTextoChat(const char16_t* texto) override;
    void PonerCivilizacion(CCivilizacion* nueva) override { civilizacion = nueva; }
    uint32_t DarFlagsInterfaz() const override {
        return flags | (bloqueada ? INTERFAZ_BLOQUEADA : 0);
    }
    void TocarVoz(int32_t voz) override { voces.push_back(voz); }
    bool RatonBloqueado() const override { return bloqueada; }

    CCivilizacion* DarCivilizacion() const { return civilizacion; }
    const std::vector<std::u16string>& DarLineasChat() const { return lineasChat; }
    const std::vector<TAvisoJuego>& DarAvisos() const { return avisos; }
    const std::vector<int32_t>& DarVoces() const { return voces; }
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
    bool raizOculta = false;
    bool panelXtraInfo = false;
    uint32_t flags = 0;
    int32_t ticks = 0;
    float fraccion = 0.0f;
    float velocidadScroll = 0.0f;
    int32_t panelesRefrescados = 0;
    int32_t tutorialesReconstruidos = 0;
    TRectViewport rectanguloVista;
    std::string rotuloVictoria;
    int32_t destinatarioChat = CHAT_TODOS;
    int32_t destinatarioAlternativo = CHAT_TODOS;
    std::u16string nombreDestinatario;
    std::u16string reloj;
    CGestorPantallas* destinoEntrada = nullptr;
    IModoJuegoInterfaz* modoAplicacion = nullptr;
    CCamara* camara = nullptr;
    CGrabadorCamara grabadorCamara;
    CGestorRedJuego* gestorRed = nullptr;
    CCivilizacion* civilizacion = nullptr;
    std::string disenyo;
    std::vector<std::u16string> lineasChat;
    std::vector<TAvisoJuego> avisos;
    std::vector<int32_t> voces;
    std::vector<int32_t> ordenesVigiladas;
    CVigilanciaOrdenes vigilancias;
    CPanelTutorial tutorial;
};
