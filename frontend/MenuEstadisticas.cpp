/*
 * Fills the result screen from the statistics a finished game left in the settings. Activar gives
 * each row its record or hides it and then frees the records, so whatever reads them must run
 * before LiberarResultados. A visible row draws with a style named after the player's colour,
 * whose picture is set to the winner's or the loser's banner. The button for saving the recording
 * opens another screen stacked above this one.
 */
#include "frontend/MenuEstadisticas.h"

#include <cstdio>

#include "base/Texto.h"
#include "frontend/Configuracion.h"
#include "frontend/MenuFicheros.h"
#include "gui/GestorPantallas.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/LectorGUI.h"
#include "orders/Diplomacia.h"

namespace {

constexpr int kLongNombre = 64;

void PonerNumero(const CVentanaGUI& ventana, const char* nombre, int32_t valor) {
    // A child the layout does not have is skipped, so a layout may show fewer numbers.
    if (CControlGUI* control = ventana.BuscarHijo(nombre)) {
        char texto[16];
        std::snprintf(texto, sizeof texto, "%d", valor);
        control->PonerTexto(texto);
    }
}

}  // namespace

void CMenuEstadisticas::CFila::CambiarEstilo(const char* nombre) {
    // The old style is given back while nombreEstilo still names it; the new one is taken once the
    // field holds the new name.
    DevolverEstilo();
    CopiarTextoCortado(nombreEstilo, sizeof nombreEstilo, nombre);
    TomarEstilo();
}

void CMenuEstadisticas::DarImagenPendon(int32_t color, bool ganador, char* salida,
                                        size_t tamano) {
    // Colour 3 of a winner gives "GUI\Menus\Graficos\PlayerWin3.tga".
    std::snprintf(salida, tamano, "%s%d%s", ganador ? kPendonGanador : kPendonPerdedor, color,
                  ".tga");
}

void CMenuEstadisticas::LiberarResultados(CConfiguracion& config) {
    // Swapped with empty ones, so their memory goes now.
    std::vector<TObjetivoResultado>().swap(config.ObjetivosResultado);
    std::vector<TEstadisticaJugador>().swap(config.EstadisticasJugadores);
}

void CMenuEstadisticas::MostrarVictoria(bool victoria) const {
    MostrarHijo("VICTORY", victoria);
    MostrarHijo("FAILURE", !victoria);
}

void CMenuEstadisticas::MostrarEstadistica(const CVentanaGUI& ventana,
                                           const TEstadisticaJugador& datos) {
    if (CControlGUI* nombre = ventana.BuscarHijo("NombreJugador")) {
        nombre->PonerTextoW(datos.nombre);
    }
    PonerNumero(ventana, "Kills", datos.muertes);
    PonerNumero(ventana, "Losses", datos.bajas);
    PonerNumero(ventana, "Trained", datos.entrenadas);
    PonerNumero(ventana, "Villages", datos.pueblos);
    PonerNumero(ventana, "Experience", datos.experiencia);
    if (CControlGUI* tiempo = ventana.BuscarHijo("Playtime")) {
        char texto[32];
        // The end tick counts 15 to the second: 13500 ticks are 900 seconds and read 00:15:00.
        CMenuFicheros::FormatearTiempo(datos.tickFin, texto, sizeof texto);
        tiempo->PonerTexto(texto);
    }
}

void CMenuEstadisticas::MostrarFila(int32_t fila, const TEstadisticaJugador* datos) const {
    char nombre[kLongNombre];
    std::snprintf(nombre, sizeof nombre, "%s%d", kPrefijoFila, fila);
    auto* ventana = Hijo<CVentanaGUI>(nombre);
    if (ventana == nullptr) {
        return;
    }
    if (datos == nullptr) {
        ventana->AnyadirFlags(F_HIDDEN);
        return;
    }
    // Undoes the hiding from an earlier showing in which this row had no record.
    ventana->QuitarFlags(F_HIDDEN);
    MostrarEstadistica(*ventana, *datos);
    char estilo[kLongNombre];
    std::snprintf(estilo, sizeof estilo, "%s%d", kPrefijoEstilo, datos->color);
    // The row holds the style first: a style nobody holds is freed with its picture.
    if (auto* conEstilo = dynamic_cast<CFila*>(ventana)) {
        conEstilo->CambiarEstilo(estilo);
    }
    char imagen[kLongNombre];
    DarImagenPendon(datos->color, datos->ganador != 0, imagen, sizeof imagen);
    CGestorRecursosGUI::DefinirEstiloGUI(DarGestor(), estilo, imagen);
}

void CMenuEstadisticas::Activar() {
    CMenuVentana::Activar();
    CConfiguracion& config = *DarConfiguracion();
    // A record past the eighth has no row.
    const int32_t registros = int32_t(config.EstadisticasJugadores.size());
    for (int32_t fila = 0; fila < kMaxFilas; fila++) {
        // With three records, rows 0 to 2 are filled and rows 3 to 7 hidden.
        MostrarFila(fila, fila < registros ? &config.EstadisticasJugadores[size_t(fila)] : nullptr);
    }
    // The record pointers handed to MostrarFila end here; the rows have already put the values
    // into their controls.
    LiberarResultados(config);
    MostrarVictoria(config.victoria);
    MostrarHijo("SaveSequence", !config.SecuenciaGrabada.empty());
}

void CMenuEstadisticas::AbrirGrabarSecuencia() const {
    CGestorPantallas* pantallas = DarGestorPantallas();
    CGestorRecursosGUI* recursos = DarGestor();
    CLectorGUI* lector = recursos != nullptr ? recursos->DarLector() : nullptr;
    // Without a screen manager or a layout reader the button does nothing.
    if (pantallas == nullptr || lector == nullptr) {
        return;
    }
    if (CVentanaGUI* grabar = lector->CrearPantalla(pantallas, "MenuGrabarSecuenciaFinal", nullptr)) {
        pantallas->Apilar(grabar);
        grabar->Activar();
    }
}

bool CMenuEstadisticas::NotificarEvento(const TEventoGUI& evento) {
    if (DeControl(evento, "SaveSequence")) {
        AbrirGrabarSecuencia();
        return true;
    }
    // Events from the other children count as handled here and do not reach the controller.
    if (evento.origen == nullptr || DeControl(evento, "Salir")) {
        return PasarAlControlador(evento);
    }
    return true;
}
