/*
 * Runs a title of two pictures as a state machine: Empezar arms state 1, each call of Paso
 * advances the counter and may change state, and state 8 is the end. Times are differences between
 * the counter and its value at the last change. Paso moves the opacity, Actualizar derives the
 * drawn opacity from it between ticks, and Dibujar uses only that derived value.
 */
#include "interface/TituloMision.h"

#include <algorithm>

#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "render/draw/RenderContext.h"
#include "render/textures/Imagen.h"

namespace {

constexpr int32_t kTicksFundido = 30;
constexpr int32_t kTicksMostrado = 45;
// Thirty ticks of 8.5 make 255, so this step and the fade length must change together.
constexpr float kPasoAlfa = 8.5f;
constexpr float kAlfaMaximo = 255.0f;
constexpr uint32_t kColorFondo = 0xFF000000;
constexpr uint32_t kBlanco = 0x00FFFFFF;

}  // namespace

CTituloMision::~CTituloMision() {
    SoltarImagen();
}

int32_t CTituloMision::InitTexto(const TDescControlGUI& desc, const char* textoInicial,
                                 uint32_t nuevosFlags, const char* parametros) {
    const int32_t error = CStaticGUI::InitTexto(desc, textoInicial, nuevosFlags, parametros);
    imagen1.clear();
    imagen2.clear();
    imagenActual = nullptr;
    imagenMostrada = 0;
    semaforo = -1;
    contador = inicioEstado = estado = 0;
    alfa = pasoAlfa = alfaDibujo = 0.0f;
    return error;
}

void CTituloMision::End() {
    // The picture goes back first, since its manager is reached through the base control that ends
    // below.
    SoltarImagen();
    imagen1.clear();
    imagen2.clear();
    CStaticGUI::End();
}

void CTituloMision::Empezar(const char* primera, const char* segunda, int32_t nuevoSemaforo) {
    imagen1 = primera != nullptr ? primera : "";
    imagen2 = segunda != nullptr ? segunda : "";
    semaforo = nuevoSemaforo;
    // The counter is not reset, as only differences are used. A picture still held from an earlier
    // title stays until the next step replaces it.
    Cambiar(1);
}

void CTituloMision::Cambiar(int32_t nuevo) {
    estado = nuevo;
    inicioEstado = contador;
}

void CTituloMision::SoltarImagen() {
    if (imagenActual != nullptr && DarGestor() != nullptr) DarGestor()->LiberarImagen(imagenActual);
    imagenActual = nullptr;
    imagenMostrada = 0;
}

void CTituloMision::MostrarImagen(int32_t numero) {
    TocarSonido(DarEstilo() != nullptr ? DarEstilo()->sonidoArriba : 0);
    SoltarImagen();
    const std::string& nombre = numero == 1 ? imagen1 : imagen2;
    // An empty name leaves no picture and 0 as its number, but the states still run for their full
    // time.
    if (!nombre.empty()) {
        imagenMostrada = numero;
        if (DarGestor() != nullptr) imagenActual = DarGestor()->DarImagen(nombre.c_str(), true);
    }
    pasoAlfa = kPasoAlfa;
    alfa = 0.0f;
}

// Each picture fades in (states 2 and 5), holds with its opacity frozen (3 and 6) and fades out
// (4 and 7); the opacity moves only on the ticks that stay in a fading state.
bool CTituloMision::Paso() {
    // The counter stands still before the start and after the end. From Empezar, the states change
    // on steps 1, 31, 76, 106, 136 and 181, and step 211 returns true.
    if (estado == 0 || estado == kEstadoFin) return false;
    contador++;
    switch (estado) {
        case 1:
            MostrarImagen(1);
            Cambiar(2);
            return false;
        case 2:
        case 5:
            // The tick that reaches the limit changes state without adding a step, so a fade in
            // makes 29 additions and holds at 246.5.
            if (Transcurrido() < kTicksFundido) break;
            Cambiar(estado + 1);
            return false;
        case 3:
        case 6:
            if (Transcurrido() < kTicksMostrado) return false;
            pasoAlfa = -kPasoAlfa;
            // The fade out starts from the full value, not from the 246.5 reached by the fade in.
            alfa = kAlfaMaximo;
            Cambiar(estado + 1);
            return false;
        case 4:
            if (Transcurrido() < kTicksFundido) break;
            MostrarImagen(2);
            // State 1 is skipped because the second picture has just been loaded here.
            Cambiar(5);
            return false;
        default:
            if (Transcurrido() < kTicksFundido) break;
            Cambiar(kEstadoFin);
            return true;
    }
    alfa += pasoAlfa;
    return false;
}

void CTituloMision::Actualizar(float factorTick, float factorPaso) {
    CStaticGUI::Actualizar(factorTick, factorPaso);
    // Draws ahead of the last tick by a fraction of a step without touching the opacity that Paso
    // owns.
    alfaDibujo = alfa + pasoAlfa * factorTick;
}

void CTituloMision::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    CStaticGUI::Dibujar(contexto, dx, dy);
    if (contexto == nullptr) return;
    const float x0 = float(DarX() + dx);
    const float y0 = float(DarY() + dy);
    const float x1 = x0 + float(DarAncho());
    const float y1 = y0 + float(DarAlto());
    // The black ground is left out in state 7, so the second picture fades out over whatever lies
    // behind the widget, while the first fades out to black.
    if (estado >= 2 && estado != 7 && !Completo()) {
        contexto->DibujarRectangulo({x0, y0}, {x1, y1}, kColorFondo, true);
    }
    if (imagenActual == nullptr) return;
    // The drawn value can run past either end, and converting a negative float to unsigned is
    // undefined, so it is clamped first. Opacity 128 gives the colour 0x80FFFFFF.
    const uint32_t opacidad = uint32_t(std::clamp(alfaDibujo, 0.0f, kAlfaMaximo));
    imagenActual->DibujarEscalada(x0, y0, x1, y1, contexto, (opacidad << 24) | kBlanco, true);
}
