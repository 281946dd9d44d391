/*
 * Shows how a campaign mission ended and, on leaving, prepares the next one. Activar reads the
 * objectives, the mission and the local player's record from the settings and frees the results
 * last. Desactivar plays the end video, advances the campaign after a win and then saves the
 * profile. That order matters: the video belongs to the mission just played, and the save comes
 * after the settings have moved on.
 */
#include "frontend/MenuEstadisticasSingle.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/ListadoFicheros.h"
#include "base/Texto.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/ListBoxGUI.h"
#include "orders/Diplomacia.h"

namespace {

// The text renderer's inline colours of a fulfilled and a failed objective.
constexpr std::u16string_view kColorCumplido = u"\bF2F4";
constexpr std::u16string_view kColorFracasado = u"\bFF20";
constexpr int kRandMaximo = 32767;

}  // namespace

void CMenuEstadisticasSingle::Activar() {
    CMenuVentana::Activar();
    CConfiguracion& config = *DarConfiguracion();
    MostrarObjetivos();
    MostrarVictoria(config.victoria);
    MostrarMision();
    if (config.victoria) {
        MostrarDecoracion();
    }
    MostrarJugadorLocal();
    // Must follow MostrarObjetivos and MostrarJugadorLocal, which read the vectors freed here.
    LiberarResultados(config);
}

void CMenuEstadisticasSingle::MostrarObjetivos() const {
    auto* lista = Hijo<CListBoxGUI>("EstadoObjetivos");
    if (lista == nullptr) {
        return;
    }
    lista->Vaciar();
    for (const TObjetivoResultado& objetivo : DarConfiguracion()->ObjetivosResultado) {
        std::u16string texto;
        if (objetivo.resultado == RESULTADO_OBJETIVO_CUMPLIDO) {
            texto = kColorCumplido;
        } else if (objetivo.resultado == RESULTADO_OBJETIVO_FRACASADO) {
            texto = kColorFracasado;
        }
        // An objective in another state gets no colour code. The line's value stays the plain
        // text, without the code.
        texto += objetivo.texto;
        lista->AnyadirLinea(CrearLineaListBox(texto.c_str(), objetivo.texto, objetivo.resultado));
    }
}

void CMenuEstadisticasSingle::MostrarMision() const {
    const TMision* mision = DarConfiguracion()->MisionCampanya;
    if (mision == nullptr) {
        return;
    }
    if (mision->mapaGrande != nullptr) {
        CGestorRecursosGUI::DefinirEstiloGUI(DarGestor(), "EstiloMapaGrandeSingle",
                                             mision->mapaGrande);
    }
    // A mission without a name clears the text, so an earlier mission's name does not stay on
    // screen.
    PonerTextoHijo("NombreMision", mision->nombre != nullptr ? mision->nombre : u"");
}

void CMenuEstadisticasSingle::MostrarDecoracion() const {
    CListaFicheros decoraciones;
    if (BuscarFicheros(kPatronDecoracion, decoraciones) == 0 &&
        decoraciones.DarNumElementos() > 0) {
        const int32_t cuenta = decoraciones.DarNumElementos();
        // A picture of the front end's own: the game's generator is not touched.
        const int32_t indice = std::min(int32_t(int64_t(cuenta) * std::rand() / kRandMaximo),
                                        cuenta - 1);
        // The list can only be walked node by node; indice is below cuenta, so the walk ends on a
        // real node.
        auto* nodo = decoraciones.DarCabeza();
        for (int32_t i = 0; i < indice; i++) {
            nodo = nodo->siguiente;
        }
        CGestorRecursosGUI::DefinirEstiloGUI(DarGestor(), "EstiloImagenDecoracionSingle",
                                             nodo->elemento);
    }
    // Reached whether the search failed, found nothing or found pictures, so the paths are freed
    // in one place.
    LiberarListaFicheros(decoraciones);
}

void CMenuEstadisticasSingle::MostrarJugadorLocal() const {
    const std::vector<TEstadisticaJugador>& registros = DarConfiguracion()->EstadisticasJugadores;
    // Looks no further than the records the table could show. The first local one is used; without
    // one the number fields are left as they are.
    const size_t vistos = std::min(registros.size(), size_t(kMaxFilas));
    for (size_t i = 0; i < vistos; i++) {
        if (registros[i].local != 0) {
            MostrarEstadistica(*this, registros[i]);
            return;
        }
    }
}

void CMenuEstadisticasSingle::Desactivar() {
    CConfiguracion& config = *DarConfiguracion();
    const TMision* mision = config.MisionCampanya;
    if (mision != nullptr && mision->videoDespues != nullptr && mision->videoDespues[0] != '\0') {
        const char* videos[] = {mision->videoDespues};
        DarServiciosShell()->ReproducirVideos(videos, 1);
    }
    if (config.victoria) {
        SiguienteMision();
    }
    // A profile that cannot be saved does not keep the screen from closing.
    static_cast<void>(DarServiciosShell()->GuardarPerfil());
    CMenuEstadisticas::Desactivar();
}

void CMenuEstadisticasSingle::SiguienteMision() {
    CConfiguracion& config = *DarConfiguracion();
    const CCatalogoMisiones* catalogo = DarCatalogoMisiones();
    bool pasada = false;
    for (int32_t i = 0; i < catalogo->DarNumMisiones(); i++) {
        TMision* mision = catalogo->DarMision(i);
        if (!pasada) {
            // Becomes true at the mission just played, so the search begins with the one after it.
            // If mission 1 was won and mission 2 has no variants, mission 3 is taken. After the
            // last mission, or with one not in the catalogue, the settings stay unchanged.
            pasada = mision == config.MisionCampanya;
            continue;
        }
        if (mision->variantes.DarNumElementos() > 0 && mision->ficheroMision != nullptr) {
            // The mission, its shown name and its file describe one choice and change together.
            config.MisionCampanya = mision;
            CopiarAncho(config.GAME_SP, mision->nombre, CConfiguracion::kLongTexto);
            CopiarTextoCortado(config.FASE, sizeof config.FASE, mision->ficheroMision);
            return;
        }
    }
}
