#pragma once
// The screens open at one time: a stack of at most 16 root windows, all ticked, updated and drawn
// bottom to top, only the top one fed with input. The stack owns its screens. It keeps the keys
// held down, the last mouse position for tooltips, one screen music and an input block, and hands
// the events screens pass up to its owner's listener. A screen may close itself from inside its
// own input or tick handler: it is destroyed as soon as that dispatch returns.
#include <cstdint>

class CGestorRecursosGUI;
class CReceptorEventosGUI;
class CRenderContext;
class CVentanaGUI;

class CGestorPantallas {
public:
    static constexpr int32_t kMaxPantallas = 16;
    static constexpr int32_t kNumTeclas = 256;

    CGestorPantallas() = default;
    ~CGestorPantallas() { End(); }
    CGestorPantallas(const CGestorPantallas&) = delete;
    CGestorPantallas& operator=(const CGestorPantallas&) = delete;

    // Starts empty with the resource manager its screens use. 0.
    int32_t Init(CGestorRecursosGUI* recursos);
    // Closes every screen and stops the music.
    void End();
    bool EstaIniciado() const { return iniciado; }

    // Puts the screen on top (the one below gets Desactivar); ignored for null or a full stack,
    // when the screen stays the caller's.
    void Apilar(CVentanaGUI* pantalla);
    // Destroys the top screen at once; the one below gets no Activar. Not during a dispatch.
    void Desapilar();
    // Closes the top screen (destroyed after the dispatch when it is being dispatched); the new
    // top gets Activar. The new top index.
    int32_t CerrarPantalla();

    // Every screen's tick, the top one's last, then the top one's tooltip.
    void Tick(uint32_t tiempo);
    // Input for the top screen; each answers whether it was handled.
    bool TeclaPulsada(uint32_t tecla, uint32_t datos);
    bool TeclaDoble(uint32_t tecla, uint32_t datos);
    bool TeclaSoltada(uint32_t tecla, uint32_t datos);
    bool Caracter(uint32_t caracter, uint32_t datos);
    bool MovimientoRaton(int32_t px, int32_t py, uint32_t botones);
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton);
    bool DobleClick(int32_t px, int32_t py, int32_t boton);
    bool RuedaRaton(int32_t px, int32_t py, uint32_t botones, int32_t delta);
    void Dibujar(CRenderContext* contexto);
    void Actualizar(float factorTick, float factorPaso);

    // Plays the code as the screen music unless it already is (0: none).
    void PonerMusica(uint32_t codigo);
    void PararMusica();

    CGestorRecursosGUI* DarGestorRecursos() const { return recursos; }
    CReceptorEventosGUI* DarReceptor() const { return receptor; }
    void PonerReceptor(CReceptorEventosGUI* nuevo) { receptor = nuevo; }
    // While blocked every input answers handled and goes nowhere, the key table included.
    void PonerEntradaBloqueada(bool bloqueada) { entradaBloqueada = bloqueada; }
    bool EntradaBloqueada() const { return entradaBloqueada; }
    bool TeclaAbajo(uint32_t tecla) const { return tecla < kNumTeclas && teclas[tecla] != 0; }
    int32_t DarRatonX() const { return ratonX; }
    int32_t DarRatonY() const { return ratonY; }
    uint32_t DarMusica() const { return musica; }
    int32_t DarIndiceCima() const { return cima; }
    int32_t DarNumPantallas() const { return cima + 1; }
    // The screen at that index (0 the bottom); null outside the stack.
    CVentanaGUI* DarPantalla(int32_t indice) const;
    CVentanaGUI* DarCima() const { return DarPantalla(cima); }

private:
    // The common frame of every input: blocking, the top screen, the deferred close.
    template <class Evento>
    bool Despachar(const Evento& evento);
    void DestruirPendiente();
    static void Destruir(CVentanaGUI* pantalla);

    bool iniciado = false;
    CGestorRecursosGUI* recursos = nullptr;
    CReceptorEventosGUI* receptor = nullptr;
    int32_t cima = -1;
    int32_t ratonX = 0;
    int32_t ratonY = 0;
    uint8_t teclas[kNumTeclas] = {};
    bool entradaBloqueada = false;
    uint32_t musica = 0;
    uint32_t handleMusica = 0;
    CVentanaGUI* pantallas[kMaxPantallas] = {};
    CVentanaGUI* despachada = nullptr;
    CVentanaGUI* pendiente = nullptr;
};
