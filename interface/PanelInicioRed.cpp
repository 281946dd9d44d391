/*
 * Fills one row per player from the shared configuration when the children are created, then
 * changes single texts as players become ready and progress lines arrive. Rows are found by player
 * index and their controls by name, and a missing row or control is skipped, so a layout may leave
 * some out.
 */
#include "interface/PanelInicioRed.h"

#include <algorithm>
#include <string>

#include "base/TablaTextos.h"
#include "frontend/Configuracion.h"

namespace {

constexpr const char* kListo = "LTEXT_RED_JUGADOR_LISTO";
constexpr const char* kEsperando = "LTEXT_RED_JUGADOR_ESPERANDO";
constexpr const char* kReady = "READY";
constexpr const char* kTextoRed = "TextoRed";

// The digits and minus sign are ASCII, so widening them one by one is enough.
std::u16string Numero(int32_t valor) {
    const std::string texto = std::to_string(valor);
    return std::u16string(texto.begin(), texto.end());
}

const char16_t* Texto(const char* clave) {
    const char16_t* texto = DarTexto(clave);
    return texto != nullptr ? texto : u"";
}

// Both names must be non-null; the comparison is exact, including case.
bool MismoNombre(const char16_t* a, const char16_t* b) {
    return std::u16string_view(a) == std::u16string_view(b);
}

}  // namespace

void CPanelInicioRed::PonerEnFila(CControlGUI* fila, const char* nombre,
                                  const char16_t* texto) const {
    // The cast yields null for a null row or one that is not a window, so callers may pass
    // BuscarHijoPorId's result unchecked.
    auto* ventana = dynamic_cast<CVentanaGUI*>(fila);
    CControlGUI* control = ventana != nullptr ? ventana->BuscarHijo(nombre) : nullptr;
    if (control != nullptr) control->PonerTextoW(texto);
}

void CPanelInicioRed::HijosCreados() {
    CVentanaGUI::HijosCreados();
    const CConfiguracion* configuracion = DarConfiguracion();
    const TJugadorPartida* jugadores = configuracion->jugadoresPartida;
    // A null table counts as zero players, whatever number the configuration holds.
    const int32_t numero = jugadores != nullptr ? configuracion->numJugadoresPartida : 0;
    for (int32_t i = 0; i < numero; i++) {
        CControlGUI* fila = BuscarHijoPorId(i);
        if (fila == nullptr) continue;
        fila->QuitarFlags(F_HIDDEN);
        const TJugadorPartida& jugador = jugadores[i];
        // Counts the player himself too, so the figure is at least 1: team 2 with three members
        // reads "2 (3)".
        const auto enEquipo = std::count_if(jugadores, jugadores + numero, [&](const auto& otro) {
            return otro.equipo == jugador.equipo;
        });
        PonerEnFila(fila, "NOMBRE", jugador.nombre);
        PonerEnFila(fila, "COLOR", Numero(jugador.color).c_str());
        const std::u16string equipo =
            Numero(jugador.equipo) + u" (" + Numero(int32_t(enEquipo)) + u")";
        PonerEnFila(fila, "EQUIPO", equipo.c_str());
        // Computer players read ready from the start; the others wait for MarcarListo.
        PonerEnFila(fila, kReady, Texto(jugador.cpu ? kListo : kEsperando));
    }
}

void CPanelInicioRed::MarcarListo(const char16_t* nombre) {
    const CConfiguracion* configuracion = DarConfiguracion();
    const TJugadorPartida* jugadores = configuracion->jugadoresPartida;
    if (nombre == nullptr || jugadores == nullptr) return;
    for (int32_t i = 0; i < configuracion->numJugadoresPartida; i++) {
        if (MismoNombre(jugadores[i].nombre, nombre)) {
            PonerEnFila(BuscarHijoPorId(i), kReady, Texto(kListo));
            // Stops at the first match, so a second player of the same name keeps his state.
            return;
        }
    }
}

void CPanelInicioRed::AnyadirTexto(const char16_t* texto) {
    CControlGUI* lineas = BuscarHijo(kTextoRed);
    if (lineas == nullptr || texto == nullptr) return;
    const char16_t* antes = lineas->DarTexto();
    // The old text is copied before PonerTextoW replaces it. The line break goes only between
    // lines: "A" then "B" gives "A\nB", and the first line has none before it.
    std::u16string todo = antes != nullptr ? antes : u"";
    if (!todo.empty()) todo += u"\n";
    todo += texto;
    lineas->PonerTextoW(todo.c_str());
}
