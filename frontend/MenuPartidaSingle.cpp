/*
 * Fills the campaign window's mission and difficulty lists and turns the chosen pair into the
 * configuration for a mission game. Activar lists the missions and picks one; after that the
 * list's own selection drives the rest. DarMisionSeleccionada looks the selected line's value up
 * in the catalogue on each call, MostrarInformacion paints from the result and Empezar writes it
 * to the configuration. The names and level ids stored there are what the next Activar uses to
 * restore the choice.
 */
#include "frontend/MenuPartidaSingle.h"

#include <iterator>

#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/ListBoxGUI.h"

namespace {

constexpr const char* kMisiones = "ListaMisiones";
constexpr const char* kNiveles = "ListaNiveles";

constexpr const char* kClavesDificultad[] = {
    "LTEXT_LEVEL_VERY_EASY", "LTEXT_LEVEL_EASY",      "LTEXT_LEVEL_NORMAL",
    "LTEXT_LEVEL_HARD",      "LTEXT_LEVEL_VERY_HARD", "LTEXT_LEVEL_EXTREME",
};
constexpr int32_t kNumDificultades = int32_t(std::size(kClavesDificultad));

// A mission with levels none of which is won yet ends the list.
bool PorGanar(TMision& mision) {
    // One won level is enough to stop the search: with three levels and only the second won, the
    // loop returns false at i = 1. A mission without levels also gives false, so it doesn't end
    // the list.
    const int32_t n = mision.variantes.DarNumElementos();
    for (int32_t i = 0; i < n; i++) {
        if ((mision.variantes[i].flags & kVarianteCompletada) != 0) {
            return false;
        }
    }
    return n > 0;
}

}  // namespace

const char* CMenuPartidaSingle::DarClaveDificultad(int32_t indice) {
    // Index 2 gives "LTEXT_LEVEL_NORMAL", while -1 and 6 both fall back to index 5,
    // "LTEXT_LEVEL_EXTREME".
    return kClavesDificultad[indice >= 0 && indice < kNumDificultades ? indice
                                                                      : kNumDificultades - 1];
}

void CMenuPartidaSingle::Activar() {
    CConfiguracion* config = DarConfiguracion();
    config->LiberarJugadoresPartida();
    // The lines must exist before the search for GAME_SP, the mission name Empezar stored.
    RellenarMisiones();
    if (auto* lista = Hijo<CListBoxGUI>(kMisiones)) {
        const int32_t linea = lista->BuscarLineaW(config->GAME_SP, false);
        if (linea >= 0) lista->Seleccionar(linea, true);
    }
    MostrarInformacion(true);
}

void CMenuPartidaSingle::RellenarMisiones() {
    auto* lista = Hijo<CListBoxGUI>(kMisiones);
    if (lista == nullptr) {
        return;
    }
    lista->Vaciar();
    const CCatalogoMisiones* catalogo = DarCatalogoMisiones();
    for (int32_t i = 0; i < catalogo->DarNumMisiones(); i++) {
        TMision* mision = catalogo->DarMision(i);
        // Nameless missions are skipped before PorGanar sees them, so they can't end the list
        // either.
        if (mision->nombre == nullptr || mision->nombre[0] == u'\0') {
            continue;
        }
        // The name is also the line's value, by which DarMisionSeleccionada finds the mission
        // again. The datum is the catalogue index, which differs from the line number once a
        // nameless mission has been skipped.
        lista->AnyadirLinea(CrearLineaListBox(mision->nombre, mision->nombre, i));
        // Tested after adding, so the first mission still to win is offered too: with 0 and 1 won
        // and 2 not, the list shows 0, 1 and 2.
        if (PorGanar(*mision)) {
            break;
        }
    }
}

TMision* CMenuPartidaSingle::DarMisionSeleccionada() const {
    const auto* lista = Hijo<CListBoxGUI>(kMisiones);
    const char16_t* nombre = lista != nullptr ? lista->DarValorLinea(-1) : nullptr;
    return nombre != nullptr ? DarCatalogoMisiones()->BuscarMision(nombre) : nullptr;
}

void CMenuPartidaSingle::MostrarInformacion(bool rellenarNiveles) {
    TMision* mision = DarMisionSeleccionada();
    auto* niveles = Hijo<CListBoxGUI>(kNiveles);
    // Clicking a level passes false here, because refilling would put the selection back on
    // LEVEL_SP and undo the click.
    if (rellenarNiveles && niveles != nullptr) {
        niveles->Vaciar();
        const int32_t n = mision != nullptr ? mision->variantes.DarNumElementos() : 0;
        for (int32_t i = 0; i < n && i < kMaxNiveles; i++) {
            const int32_t id = mision->variantes[i].id;
            niveles->AnyadirLinea(CrearLineaListBox(::DarTexto(DarClaveDificultad(id)), nullptr, id));
        }
        // LEVEL_SP holds a level id, not a line number: with ids 1 and 3 listed, a stored 3
        // selects the second line.
        niveles->Seleccionar(niveles->BuscarPorDato(DarConfiguracion()->LEVEL_SP), true);
    }
    if (mision == nullptr) {
        return;
    }
    PonerTextoHijo("DescMis", mision->descripcion != nullptr ? ::DarTexto(mision->descripcion) : u"");
    if (mision->mapaMini != nullptr) {
        CGestorRecursosGUI::DefinirEstiloGUI(DarGestor(), kEstiloMapa, mision->mapaMini);
    }
}

void CMenuPartidaSingle::Empezar() {
    TMision* mision = DarMisionSeleccionada();
    if (mision == nullptr) {
        return;
    }
    CConfiguracion* config = DarConfiguracion();
    config->MisionCampanya = mision;
    CopiarAncho(config->GAME_SP, mision->nombre, CConfiguracion::kLongTexto);
    CopiarTextoCortado(config->FASE, sizeof(config->FASE),
                       mision->ficheroMision != nullptr ? mision->ficheroMision : "");
    const auto* niveles = Hijo<CListBoxGUI>(kNiveles);
    // The list keeps its selection index when emptied: no line there means no level chosen.
    if (niveles != nullptr && niveles->DarTextoLinea(-1) == nullptr) {
        return;
    }
    if (niveles != nullptr) {
        // The datum is the level's id as set in MostrarInformacion. Without a level list, the
        // stored LEVEL_SP stays in force.
        config->LEVEL_SP = niveles->DarDatoLinea(-1);
    }
    IServiciosShell* shell = DarServiciosShell();
    shell->PonerDescartarRetraso(true);
    shell->CambiarModoAplicacion(1);
    config->TipoPartida = kPartidaMision;
    if (mision->videoAntes != nullptr) {
        const char* video = mision->videoAntes;
        shell->ReproducirVideos(&video, 1);
    }
}

bool CMenuPartidaSingle::NotificarEvento(const TEventoGUI& evento) {
    if (DeControl(evento, kMisiones)) {
        // Activating a mission starts it; other events from this list repaint the details and
        // refill the levels.
        evento.valor == kListaActivada ? Empezar() : MostrarInformacion(true);
        return true;
    }
    if (DeControl(evento, kNiveles) && evento.valor == kListaClick) {
        MostrarInformacion(false);
        return true;
    }
    if (DeControl(evento, kNiveles) && evento.valor == kListaActivada) {
        Empezar();
        return true;
    }
    if (DeControl(evento, "Aceptar") && EsActivacion(evento)) {
        Empezar();
        return true;
    }
    return PasarAlControlador(evento);
}
