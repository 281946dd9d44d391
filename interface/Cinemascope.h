#pragma once
// The cinemascope: black bands that come in at the top and the bottom of the view while a scripted
// scene plays (or a fade of the whole view, which closes a mission). The bands come in over 20
// world ticks and go out over 20 once closed, after which the widget removes itself. It steps in
// the world tick, so a script or voice-over waiting on it resumes at the same tick everywhere.
#include <cstdint>

#include "gui/StaticGUI.h"

class CCinemascope : public CStaticGUI {
public:
    static constexpr const char* kNombre = "Cinemascope";
    static constexpr const char* kEstilo = "EstiloCinemascope";
    static constexpr int32_t kPasos = 20;
    // Never takes the mouse or the focus.
    static constexpr uint32_t kFlags = 0x180001;

    [[nodiscard]] int32_t InitTexto(const TDescControlGUI& desc, const char* textoInicial,
                                    uint32_t flags, const char* parametros) override;
    // One world tick in, or out once closing; out all the way it leaves its parent.
    void Paso();
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;

    void PonerFundido(bool nuevo) { fundido = nuevo; }
    void Cerrar() { cerrando = true; }
    // In all the way, or, while going out, gone.
    bool Completo() const { return cerrando ? progreso == 0 : progreso == kPasos; }
    int32_t DarProgreso() const { return progreso; }
    bool Cerrando() const { return cerrando; }
    bool Fundido() const { return fundido; }

private:
    int32_t progreso = 0;
    bool cerrando = false;
    bool fundido = false;
};
