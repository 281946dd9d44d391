// The world's visibility maps: one per civilization index, aged every tick, shared between
// allies and split again, the reset of all vision at the start of play, the debug switches that
// show the whole terrain, and the timed blinding zones.
#include <new>

#include "base/Texto.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/IEscenarioVisual.h"
#include "world/IModoJuego.h"
#include "world/ITerrenoVisual.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// A debug switch keeps the terrain shown whatever the maps say.
bool InterruptoresVisibilidad(const CMundo& mundo) {
    // Both switches are tested on one reading of the debug word, and either one alone is enough.
    const uint32_t depuracion = mundo.DarPalabraDepuracion();
    return FlagDepuracion(depuracion, DEPURACION_VER_TODO) ||
           FlagDepuracion(depuracion, DEPURACION_TERRENO_DESCUBIERTO);
}

}  // namespace

// Drops the old maps and makes one for each index from 0 to numero - 1. With enlazar, the
// civilization at the same list position gets the map and becomes its owner; with numero 8 and
// three civilizations, maps 0 to 2 are linked and 3 to 7 wait without an owner.
void CMundo::CrearMapasVisibilidad(bool enlazar, int numero) {
    // No civilization may keep a map that goes now, linked again below or not.
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        civilizaciones[i]->PonerMapaVisibilidad(nullptr);
    }
    LiberarMapasVisibilidad();
    // An empty vector takes no block, so this cannot fail.
    (void)mapasVisibilidad.Init(0, kPasoVectorDinamico);
    ITerrenoVisual* terreno = escenarioVisual ? escenarioVisual->DarTerreno() : nullptr;
    uint32_t depuracion = DarPalabraDepuracion();
    for (int indice = 0; indice < numero; indice++) {
        CMapaVisibilidad* mapaVisibilidad = new CMapaVisibilidad;
        // A map that cannot be made leaves its civilization without one.
        if (mapaVisibilidad->Init(terreno, mapa.DarAncho(), mapa.DarAlto(), indice, depuracion) ||
            mapasVisibilidad.Insertar(mapaVisibilidad, -1) != 0) {
            // Reached only while the vector does not hold the map, because a failed Init skips the
            // insertion, so it has to be deleted here. The skipped index means that a map's place
            // in the vector can differ from its civilization index.
            delete mapaVisibilidad;
            continue;
        }
        if (enlazar && indice < civilizaciones.DarNumElementos()) {
            civilizaciones[indice]->PonerMapaVisibilidad(mapaVisibilidad);
            mapaVisibilidad->PonerDuenyo(civilizaciones[indice]);
        }
    }
    // Linking was asked for but there is nobody to own a map, so the terrain is marked visible as
    // a whole.
    if (enlazar && civilizaciones.DarNumElementos() == 0) {
        mapa.MarcarVisibilidadTerreno(true);
    }
}

// Searches by the index the map was made with, since the vector may have gaps. The result is the
// map made for that index, not necessarily the one its civilization uses now: while vision is
// shared the two can differ.
CMapaVisibilidad* CMundo::DarMapaVisibilidad(int32_t indice) const {
    for (int i = 0; i < mapasVisibilidad.DarNumElementos(); i++) {
        if (mapasVisibilidad[i]->DarIndiceCivilizacion() == indice) {
            return mapasVisibilidad[i];
        }
    }
    return nullptr;
}

// With ocultar under DEPURACION_VER_TODO the maps are left as they are; without ocultar they are
// reset in any case. The terrain is touched only when both debug switches are off. Every
// civilization then rebuilds its vision, whatever the switches say, and this comes last so that it
// works on the maps already reset.
void CMundo::ReiniciarVisibilidad(bool ocultar, bool soloZonas) {
    bool verTodo = FlagDepuracionActivo(DEPURACION_VER_TODO);
    if (!ocultar || !verTodo) {
        for (int i = 0; i < mapasVisibilidad.DarNumElementos(); i++) {
            mapasVisibilidad[i]->Reiniciar(ocultar);
        }
    }
    if (!verTodo && !FlagDepuracionActivo(DEPURACION_TERRENO_DESCUBIERTO)) {
        mapa.MarcarVisibilidadTerreno(!ocultar);
    }
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        civilizaciones[i]->RehacerVision(ocultar, false, soloZonas);
    }
}

void CMundo::RefrescarVisibilidadTropas() {
    const CMapaVisibilidad* mapaLocal = DarMapaLocal();
    const bool verTodo = FlagDepuracionActivo(DEPURACION_VER_TODO);
    const bool verOcultas = FlagDepuracionActivo(DEPURACION_VER_OCULTAS);
    ParaCadaTropa(civilizaciones, [&](CTropa* tropa) {
        tropa->ActualizarVisibilidad(mapaLocal, verTodo, verOcultas);
    });
}

void CMundo::ConmutarTerrenoDescubierto(bool descubrir) {
    CCivilizacion* local = DarCivilizacionLocal();
    CMapaVisibilidad* mapaLocal = local ? local->DarMapaVisibilidad() : nullptr;
    ITerrenoVisual* terreno = escenarioVisual ? escenarioVisual->DarTerreno() : nullptr;
    // Covering needs the local map to know what to keep, so without one no tile changes. Inside
    // the loop the map is read only when descubrir is false, and this test has then proved it
    // non-null.
    if (descubrir || mapaLocal) {
        for (int z = 0; z < mapa.DarAlto(); z++) {
            for (int x = 0; x < mapa.DarAncho(); x++) {
                // Covering keeps the tiles the local player sees now.
                if (descubrir || !mapaLocal->Contiene(x, z) ||
                    (mapaLocal->DarCelda(x, z) & kCuentaCelda) == 0) {
                    MarcarCasillaTerreno(terreno, x, z, descubrir);
                }
            }
        }
    }
    // The switches are read as they stand; descubrir does not change them. The troops are
    // refreshed even when no tile was marked.
    const bool verTodo = FlagDepuracionActivo(DEPURACION_VER_TODO);
    const bool verOcultas = FlagDepuracionActivo(DEPURACION_VER_OCULTAS);
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        CCivilizacion* civilizacion = civilizaciones[i];
        // Being allied is not enough to be skipped: an ally for which EsLocal is false still has
        // its troops refreshed.
        if (local && civilizacion->EsLocal() && CivilizacionesAliadas(civilizacion, local)) {
            continue;
        }
        for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado();
             it.Siguiente()) {
            if (descubrir) {
                it.DarElemento()->AplicarTerrenoCeldas(1);
            }
            it.DarElemento()->ActualizarVisibilidad(mapaLocal, verTodo, verOcultas);
        }
    }
}

// Tolerates a null terrain and tiles outside it, so callers can loop over the size of their own
// map, which need not match the terrain's columns and rows.
void CMundo::MarcarCasillaTerreno(ITerrenoVisual* terreno, int x, int z, bool descubrir) {
    if (!terreno || x < 0 || z < 0 || x >= terreno->DarColumnas() || z >= terreno->DarFilas()) {
        return;
    }
    terreno->PonerCeldaVisible(x, z, descubrir);
    terreno->MarcarCambiado();
}

// --- shared vision ---

namespace {

// Every cell of the map cleared and, when it is the map drawn on the terrain and no debug switch
// keeps the terrain shown, every tile covered.
void VaciarMapaCompartido(CMapaVisibilidad* mapaVisibilidad, bool interruptores) {
    // The cells are cleared in every case; the conditions below decide only whether the drawn
    // tiles are covered too.
    mapaVisibilidad->Reiniciar(true);
    ITerrenoVisual* terreno = mapaVisibilidad->DarTerreno();
    if (!mapaVisibilidad->ControlaTerreno() || interruptores || !terreno) {
        return;
    }
    for (int z = 0; z < mapaVisibilidad->DarAlto(); z++) {
        for (int x = 0; x < mapaVisibilidad->DarAncho(); x++) {
            CMundo::MarcarCasillaTerreno(terreno, x, z, false);
        }
    }
}

}  // namespace

// Everybody who uses the map of either side ends up on a's map. If a already shares with c, and b
// with d, all four use it afterwards. When b has no map, only the holders of a's map are gathered
// and b stays without one.
void CMundo::CompartirVisibilidad(CCivilizacion* a, CCivilizacion* b, bool rehacer) {
    if (!a || !b || !a->DarMapaVisibilidad()) {
        return;
    }
    CMapaVisibilidad* mapaA = a->DarMapaVisibilidad();
    const CMapaVisibilidad* mapaB = b->DarMapaVisibilidad();
    CVectorDinamico<CCivilizacion*> grupo;
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        CMapaVisibilidad* propio = civilizaciones[i]->DarMapaVisibilidad();
        // Out of memory a side only keeps the map it had.
        if (propio && (propio == mapaA || propio == mapaB)) {
            (void)grupo.Insertar(civilizaciones[i], -1);
        }
    }
    // Troops withdraw their vision while their civilization still points to its old map, before
    // that map is cleared or replaced.
    for (int i = 0; rehacer && i < grupo.DarNumElementos(); i++) {
        for (CIteradorLista<CTropa*> it(&grupo[i]->DarTropas()); !it.Terminado(); it.Siguiente()) {
            it.DarElemento()->QuitarVision(false);
        }
    }
    if (rehacer) {
        VaciarMapaCompartido(mapaA, InterruptoresVisibilidad(*this));
    }
    // The map was cleared once, before this loop, so each member adds its vision to what the
    // earlier ones put there. Without rehacer only the pointers change.
    for (int i = 0; i < grupo.DarNumElementos(); i++) {
        grupo[i]->PonerMapaVisibilidad(mapaA);
        if (rehacer) {
            grupo[i]->RehacerVision(true, false, false);
        }
    }
}

// Puts the civilization back on the map of its own index and the rest of the group on the map of
// its first member. If 1, 2 and 3 share map 1 and 1 leaves, 2 and 3 move to map 2 and 1 keeps map
// 1, emptied and rebuilt.
void CMundo::SepararVisibilidad(CCivilizacion* civilizacion) {
    CMapaVisibilidad* compartido = civilizacion ? civilizacion->DarMapaVisibilidad() : nullptr;
    if (!compartido) {
        return;
    }
    CVectorDinamico<CCivilizacion*> otras;
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        if (civilizaciones[i] != civilizacion &&
            civilizaciones[i]->DarMapaVisibilidad() == compartido) {
            (void)otras.Insertar(civilizaciones[i], -1);
        }
    }
    if (otras.DarNumElementos() == 0) {
        return;
    }
    const bool interruptores = InterruptoresVisibilidad(*this);
    // Either lookup can give null, as a map that could not be made is missing from the vector;
    // that side then keeps the shared map.
    CMapaVisibilidad* delGrupo = DarMapaVisibilidad(otras[0]->DarIndice());
    CMapaVisibilidad* propio = DarMapaVisibilidad(civilizacion->DarIndice());
    if (delGrupo) {
        // Emptied once for the whole group, before the first member rebuilds its vision on it.
        VaciarMapaCompartido(delGrupo, interruptores);
        for (int i = 0; i < otras.DarNumElementos(); i++) {
            otras[i]->PonerMapaVisibilidad(delGrupo);
            otras[i]->RehacerVision(true, true, false);
        }
    }
    if (propio) {
        VaciarMapaCompartido(propio, interruptores);
        civilizacion->PonerMapaVisibilidad(propio);
        civilizacion->RehacerVision(true, true, false);
    }
}

// --- blinding zones ---

int32_t CMundo::AnyadirZonaCegadora(int32_t idCivilizacion, const TVector3& centro,
                                    int32_t radio, int32_t ticksZona, uint8_t bandera,
                                    const char* nombre) {
    CCivilizacion* duenyo = BuscarCivilizacion(idCivilizacion);
    if (!duenyo) {
        return 0;
    }
    auto* zona = new (std::nothrow) TZonaVision();
    // The insertion comes last in the chain, so on failure the vector never holds the zone and it
    // can be deleted.
    if (!zona || zona->celdas.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0 ||
        zonasCegadoras.Insertar(zona, -1) != 0) {
        delete zona;
        return 0;
    }
    zona->posicion = centro;
    zona->radio = radio;
    // A value of 0 or less makes a zone that does not run out by itself.
    zona->tiempo = ticksZona;
    zona->duenyo = idCivilizacion;
    zona->bandera = bandera;
    CopiarTextoCortado(zona->nombre, kLongitudNombreZonaVision, nombre ? nombre : "");
    // Listed, not counted: the zone shows nothing to anybody.
    (void)duenyo->RevelarCampoVision(centro, radio, &zona->celdas, nullptr,
                                     bandera != 0 ? uint32_t{kVisionSobreMuralla} : 0u);
    // The zone is in place first, so that the hostile troops inside it are blinded at once.
    duenyo->RevisarVisionHostiles(TVector2D{centro.x, centro.z});
    // The new count, never 0 here, which leaves 0 to mean failure. It is no lasting identifier,
    // since expiry reorders the zones.
    return zonasCegadoras.DarNumElementos();
}

void CMundo::ActualizarZonasCegadoras() {
    int i = 0;
    while (i < zonasCegadoras.DarNumElementos()) {
        TZonaVision* zona = zonasCegadoras[i];
        // A zone added with 3 ticks survives two calls and is removed in the third.
        if (zona->tiempo <= 0 || --zona->tiempo > 0) {
            i++;
            continue;
        }
        // Centre and owner are taken before the zone is deleted, as both are needed afterwards.
        const TVector2D centro{zona->posicion.x, zona->posicion.z};
        CCivilizacion* duenyo = BuscarCivilizacion(zona->duenyo);
        delete zona;
        const int ultima = zonasCegadoras.DarNumElementos() - 1;
        // The last zone fills the gap and i does not advance, so the moved zone still gets its
        // countdown in this call. With A, B and C, when A runs out C moves to place 0 and is
        // handled next.
        zonasCegadoras[i] = zonasCegadoras[ultima];
        (void)zonasCegadoras.QuitarEn(ultima);
        // Done after the removal, so the hostile troops are checked against the zones that remain.
        if (duenyo) {
            duenyo->RevisarVisionHostiles(centro);
        }
    }
}

bool CMundo::EnZonaCegadoraAjena(int32_t idCivilizacion, int x, int z) const {
    const CCivilizacion* pregunta = BuscarCivilizacion(idCivilizacion);
    if (!pregunta) {
        return false;
    }
    // Zones list their cells packed, so the tile is packed once and compared as a single number.
    const int32_t celda = EmpaquetarCelda(x, z);
    for (int i = 0; i < zonasCegadoras.DarNumElementos(); i++) {
        const TZonaVision* zona = zonasCegadoras[i];
        // A zone whose owner is gone is foreign to everybody until it runs out.
        if (CivilizacionesAliadas(BuscarCivilizacion(zona->duenyo), pregunta)) {
            continue;
        }
        for (int j = 0; j < zona->celdas.DarNumElementos(); j++) {
            if (zona->celdas[j] == celda) {
                return true;
            }
        }
    }
    return false;
}

// The vector holds bare pointers, so each zone is deleted before the vector is ended. Unlike
// expiry, this makes no civilization check the hostile troops again.
void CMundo::LiberarZonasCegadoras() {
    for (int i = 0; i < zonasCegadoras.DarNumElementos(); i++) {
        delete zonasCegadoras[i];
    }
    zonasCegadoras.End();
}
