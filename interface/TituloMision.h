#pragma once
// The mission title: two pictures, one after the other, each fading in over 30 world ticks,
// holding for 45 and fading out over 30, over a black widget; then the script handle it was
// given is signalled. It steps in the world tick, so the script resumes at the same tick on every
// peer and in a replay.
#include <cstdint>
#include <string>

#include "gui/StaticGUI.h"

class CImagen;

class CTituloMision : public CStaticGUI {
public:
    static constexpr const char* kNombre = "TituloMision";
    static constexpr const char* kEstilo = "EstiloPresentacion";
    // Never takes the mouse or the focus.
    static constexpr uint32_t kFlags = 0x180001;
    static constexpr int32_t kEstadoFin = 8;

    ~CTituloMision() override;
    [[nodiscard]] int32_t InitTexto(const TDescControlGUI& desc, const char* textoInicial,
                                    uint32_t flags, const char* parametros) override;
    void End() override;
    // The two pictures' names (the second may be null) and the handle number to signal (-1:
    // none); the title starts at its next step.
    void Empezar(const char* imagen1, const char* imagen2, int32_t semaforo);
    // One world tick: true on the tick the title ends.
    bool Paso();
    void Actualizar(float factorTick, float factorPaso) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;

    int32_t DarEstado() const { return estado; }
    bool Completo() const { return estado == kEstadoFin; }
    int32_t DarSemaforo() const { return semaforo; }
    // 1 or 2: the picture being shown; 0 none.
    int32_t DarImagenMostrada() const { return imagenMostrada; }
    float DarAlfa() const { return alfa; }

private:
    void Cambiar(int32_t nuevo);
    // The sound, the picture (1 or 2) and the fade in.
    void MostrarImagen(int32_t numero);
    void SoltarImagen();
    // Ticks spent in the current state.
    int32_t Transcurrido() const { return contador - inicioEstado; }

    std::string imagen1;
    std::string imagen2;
    CImagen* imagenActual = nullptr;
    int32_t imagenMostrada = 0;
    int32_t semaforo = -1;
    int32_t contador = 0;
    int32_t inicioEstado = 0;
    int32_t estado = 0;
    float alfa = 0.0f;
    float pasoAlfa = 0.0f;
    float alfaDibujo = 0.0f;
};
