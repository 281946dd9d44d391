/*
 * Runs the closing slide show as a counter moved one step by each Tick. The counter starts at its
 * last value, so the first Tick moves on to picture 0; each later overflow takes the next one, and
 * its fade is written as an alpha into a shared GUI style. When no picture is left, or on a press
 * or a cancel event, TerminarSecuencia runs: its first call plays the trailer and a second one
 * quits the application.
 */
#include "frontend/MenuFinalDemo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ListadoFicheros.h"
#include "base/Texto.h"
#include "frontend/IGestorCursores.h"
#include "frontend/ServiciosShell.h"
#include "gui/EstiloGUI.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/ServiciosGUI.h"
#include "world/IGestorSonidosJuego.h"

namespace {

constexpr float kSegundosPorTick = 1.0f / 15.0f;
constexpr float kFinEntrada = 0.5f;
constexpr float kInicioSalida = 4.5f;
constexpr float kFinSalida = 5.0f;
constexpr uint32_t kBlancoSinAlfa = 0x00FFFFFF;

// A listed name that would lead out of the pictures' folder is never shown.
bool NombreSeguro(const char* nombre) {
    // The folder prefix is compared with letter case, and ".." is refused anywhere in the name,
    // even inside a plain one such as "a..b".
    return std::strncmp(nombre, CMenuFinalDemo::kCarpeta, std::strlen(CMenuFinalDemo::kCarpeta)) ==
               0 &&
           std::strstr(nombre, "..") == nullptr && std::strchr(nombre, '/') == nullptr;
}

}  // namespace

// With 15 steps a second, step 7 gives sin(0.93) * 255, about 204, and step 8 is already at 255.
// The value holds up to step 67, then falls by about 34 a step, from about 238 at step 68 to 0 at
// steps 75 and 76.
int32_t CMenuFinalDemo::DarAlfa(int32_t contador) {
    const float t = float(contador) * kSegundosPorTick;
    if (t < kFinEntrada) {
        return int32_t(std::sin(2.0f * t) * 255.0f);
    }
    if (t < kInicioSalida) {
        return 255;
    }
    if (t < kFinSalida) {
        return int32_t((kFinSalida - t) / (kFinSalida - kInicioSalida) * 255.0f);
    }
    return 0;
}

int32_t CMenuFinalDemo::Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                             uint32_t flags, const char* parametros) {
    if (CVentanaGUI::Init(gestor, desc, flags, parametros) != 0) {
        return 1;
    }
    contador = kTicksImagen;
    actual = -1;
    trailerVisto = false;
    ListarImagenes();
    return 0;
}

void CMenuFinalDemo::ListarImagenes() {
    imagenes.clear();
    CListaFicheros lista;
    // A folder that cannot be listed has no pictures: the trailer comes at once.
    static_cast<void>(BuscarFicheros(kPatron, lista));
    for (CIteradorLista<char*> it(&lista); !it.Terminado(); it.Siguiente()) {
        // The names are copied into strings, so nothing in imagenes depends on the list released
        // after the loop.
        const char* nombre = it.DarElemento();
        if (NombreSeguro(nombre) && !EsDirectorio(nombre)) {
            imagenes.emplace_back(nombre);
        }
    }
    LiberarListaFicheros(lista);
    std::sort(imagenes.begin(), imagenes.end(), [](const std::string& a, const std::string& b) {
        return CompararSinMayusculas(a.c_str(), b.c_str()) < 0;
    });
}

// The index goes back to -1 with the list, since DarImagenActual would otherwise index an empty
// vector.
void CMenuFinalDemo::End() {
    imagenes.clear();
    actual = -1;
    CVentanaGUI::End();
}

void CMenuFinalDemo::Activar() {
    if (IGestorCursores* cursores = DarServicioCursores()) {
        cursores->PonerOculto(true);
    }
    DarServiciosGUI()->QuitarTooltip(-1);
}

const char* CMenuFinalDemo::DarImagenActual() const {
    return actual >= 0 ? imagenes[size_t(actual)].c_str() : nullptr;
}

void CMenuFinalDemo::Tick(uint32_t tiempo) {
    CVentanaGUI::Tick(tiempo);
    if (contador < kTicksImagen) {
        contador++;
    } else if (!trailerVisto) {
        SiguienteImagen();
    }
    // Set after the possible change of picture, so the alpha belongs to the step and picture now
    // current.
    PonerColorEstilo((uint32_t(DarAlfa(contador)) << 24) | kBlancoSinAlfa);
    if (DarImagenActual() == nullptr) {
        TerminarSecuencia();
    }
}

void CMenuFinalDemo::SiguienteImagen() {
    actual++;
    // The index is at least 0 here, so the cast is exact; an empty list ends at -1 on the first
    // call.
    if (size_t(actual) >= imagenes.size()) {
        actual = -1;
    }
    contador = 0;
    const CControlGUI* control = BuscarHijo(kControlImagen);
    if (actual >= 0 && control != nullptr && control->DarNombreEstilo() != nullptr) {
        CGestorRecursosGUI::DefinirEstiloGUI(DarGestor(), control->DarNombreEstilo(),
                                             DarImagenActual());
    }
}

void CMenuFinalDemo::PonerColorEstilo(uint32_t color) const {
    CGestorRecursosGUI* gestor = DarGestor();
    if (gestor == nullptr) {
        return;
    }
    if (CEstiloGUI* estilo = gestor->DarEstilo(kEstilo)) {
        estilo->colorFondo = color;
        gestor->LiberarEstilo(estilo);
    }
}

void CMenuFinalDemo::TerminarSecuencia() {
    IServiciosShell* shell = DarServiciosShell();
    if (trailerVisto) {
        shell->SalirAplicacion();
        return;
    }
    // Set before the video is started, so the next call, even from the following Tick, quits
    // instead of playing it again.
    trailerVisto = true;
    actual = -1;
    PonerColorEstilo(0);
    if (IGestorSonidosJuego* sonidos = DarServicioSonidosJuego()) {
        sonidos->PararTodos();
    }
    const char* trailer = kTrailer;
    shell->ReproducirVideos(&trailer, 1);
}

bool CMenuFinalDemo::BotonRaton(int32_t, int32_t, uint32_t pulsado, int32_t, bool) {
    // Only the press counts: if the release did too, one click would both start the trailer and
    // quit.
    if (pulsado != 0) {
        TerminarSecuencia();
    }
    return true;
}

// Events never go on to the controller: it hands this screen every event it gets.
bool CMenuFinalDemo::NotificarEvento(const TEventoGUI& evento) {
    if (evento.tipo == kEventoCancelar) {
        TerminarSecuencia();
    }
    return true;
}
