/*
 * Update drives the retreat: while there is no tactic, each step tries a start, which picks a
 * destination, puts a zone round it in the world's list and sets the troops fleeing there. From
 * then on each step advances the tactic, passes the troops it lists inside the zone to the
 * village's objective, and takes over the tactic's finish or abort. The zone's id and the tactic
 * are set together, and End releases both. The village objective is kept by id and looked up at
 * each step, so it may vanish while the troops are on their way.
 */
#include "ai/objectives/ObjetivoRetirada.h"

#include <cfloat>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/analysis/RejillaSectores.h"
#include "ai/objectives/TacticaPropia.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "base/Archivo.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

namespace {

// The link word of a large troop: routes are asked for as if the band were large.
constexpr uint8_t kPalabraGrande = 1;

// Maps the exit point onto the ground plane: x and z are kept and the height is dropped.
TVector2D PuntoSalida(const CEstructura& estructura) {
    const TVector3& salida = estructura.DarPuntoSalida();
    return CrearVector2D(salida.x, salida.z);
}

}  // namespace

int CObjetivoRetirada::Init(CCerebroIA* nuevoCerebro, const CObjetivo* conquista) {
    const int resultado = CObjetivo::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    tactica.reset();
    puntoRetirada = CrearVector2D(0.0f, 0.0f);
    zonaRetirada = -1;
    // An id of -1 tells Comenzar to look for a destination itself; any other value makes it use
    // puntoRetirada as it stands.
    idObjetivoPueblo = conquista ? conquista->DarId() : -1;
    if (!conquista) {
        return 0;
    }
    const CEstructura* pueblo = BuscarEstructuraViva(DarMundo(), conquista->DarIdPueblo());
    if (!pueblo) {
        return 1;
    }
    puntoRetirada = PuntoSalida(*pueblo);
    return 0;
}

void CObjetivoRetirada::End() {
    // The destructor calls End as well, so an objective that is not active must leave before the
    // world's zone list is touched.
    if (!EstaActivo()) {
        return;
    }
    // The tactic was given the zone at its Init, so it is destroyed while the zone still exists.
    // With the pointer null, a TropaQuitada during the base's End has no tactic to call.
    tactica.reset();
    QuitarZona();
    CObjetivo::End();
}

void CObjetivoRetirada::QuitarZona() {
    if (zonaRetirada != -1 && DarMundo()) {
        DarMundo()->DarListaZonas().Borrar(zonaRetirada);
    }
    // The id is cleared even without a world, so a second call deletes nothing.
    zonaRetirada = -1;
}

void CObjetivoRetirada::Update() {
    CObjetivo::Update();
    // A failed start leaves the tactic null, so the next step tries again. After a successful one
    // the tactic gets its first step at the next Update.
    if (!tactica) {
        Comenzar();
        return;
    }
    tactica->Update();
    EntregarTropasEnZona();
    // Handing the last troop over has aborted the retreat already.
    if (GetEstado() != E_BASE_RUN) {
        return;
    }
    // The tactic's end is read after the hand-over, so troops that arrived in its last step still
    // reach the village's objective before this one closes.
    if (tactica->DarEstado() == E_BASE_FINALIZADO) {
        Finalizar();
    } else if (tactica->DarEstado() == E_BASE_ABORTADO) {
        Abortar();
    }
}

void CObjetivoRetirada::Comenzar() {
    TVector2D centro{};
    TClaseMovimiento clase;
    // A second start would leave the first zone behind.
    if (tactica || DarTropas().empty() || !CentroMovimiento(&centro, &clase)) {
        return;
    }
    // A village chosen by an earlier attempt keeps its id, so if only the tactic failed the retry
    // reuses that destination. PuntoSeguro leaves the id at -1, and then the villages are searched
    // again.
    if (idObjetivoPueblo == -1) {
        const std::vector<TPuebloAsentado> pueblos = BuscarPueblosAsentados();
        if (pueblos.empty() || !ElegirPueblo(pueblos, centro, clase)) {
            PuntoSeguro();
        }
    }
    CrearTactica();
}

std::vector<CObjetivoRetirada::TPuebloAsentado> CObjetivoRetirada::BuscarPueblosAsentados() const {
    std::vector<TPuebloAsentado> pueblos;
    const CEstrategia* estrategia = DarCerebro() ? DarCerebro()->DarEstrategia() : nullptr;
    if (!estrategia) {
        return pueblos;
    }
    for (const CObjetivo* objetivo : estrategia->DarObjetivos()) {
        if (objetivo->GetTipo() != OBJETIVO_CONQUISTA_PUEBLO2) {
            continue;
        }
        const CEstructura* pueblo = BuscarEstructuraViva(DarMundo(), objetivo->DarIdPueblo());
        // Both tests count: the village must still stand, and its objective must be settled,
        // before it can take in a retreating band.
        if (pueblo && objetivo->EstaAsentado()) {
            pueblos.push_back({objetivo->DarId(), PuntoSalida(*pueblo)});
        }
    }
    return pueblos;
}

bool CObjetivoRetirada::ElegirPueblo(const std::vector<TPuebloAsentado>& pueblos,
                                     const TVector2D& centro, const TClaseMovimiento& clase) {
    CMundo* mundo = DarMundo();
    // The brain is not tested here: a non-empty village list can only come from
    // BuscarPueblosAsentados having found one.
    CMapaInfluencia* influencia = DarCerebro()->DarMapaInfluencia();
    const CRejillaSectores* rejilla =
        mundo && mundo->DarDatosIA() ? mundo->DarDatosIA()->DarRejilla() : nullptr;
    if (!influencia || !rejilla) {
        return false;
    }
    TVector2D inicio = centro;
    rejilla->LlevarACentroSector(&inicio, clase.mascaraCasilla, clase.mascaraTerreno);
    // Starting at the highest float lets the first village with a route win. With route costs 40,
    // 25 and 25, the second replaces the first and the third, not being cheaper, changes nothing.
    float mejorCoste = FLT_MAX;
    bool elegido = false;
    for (const TPuebloAsentado& pueblo : pueblos) {
        TVector2D salida = pueblo.salida;
        static_cast<void>(BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno,
                                                        true, mundo->DarMapa(), &salida));
        // The route is priced between sector centres, but on a copy: the troops are sent to the
        // accessible cell near the exit, not to the centre of its sector.
        TVector2D fin = salida;
        rejilla->LlevarACentroSector(&fin, clase.mascaraCasilla, clase.mascaraTerreno);
        CLista<TVector2D> camino;
        float coste = 0.0f;
        // Strictly cheaper: the first of equal costs stays.
        if (influencia->BuscarCamino(inicio, fin, &camino, &coste, clase.mascaraCasilla,
                                     clase.mascaraTerreno, kPalabraGrande) &&
            coste < mejorCoste) {
            mejorCoste = coste;
            puntoRetirada = salida;
            idObjetivoPueblo = pueblo.idObjetivo;
            elegido = true;
        }
    }
    return elegido;
}

// Changes only the point. The village id stays -1, so EntregarTropasEnZona finds nobody to hand
// troops to and they remain with this objective.
void CObjetivoRetirada::PuntoSeguro() {
    CMapaInfluencia* influencia = DarCerebro() ? DarCerebro()->DarMapaInfluencia() : nullptr;
    if (!influencia) {
        return;
    }
    TCasilla celda;
    // A map without sectors answers the lowest float and names no cell.
    if (influencia->DarMaximo(&celda) > -FLT_MAX) {
        // The cell's x and y serve directly as the ground plane's x and z.
        puntoRetirada = CrearVector2D(float(celda.x), float(celda.y));
    }
}

// Every early return leaves the tactic null, which is what makes Update try again. The brain must
// exist by the time the tactic is initialised.
void CObjetivoRetirada::CrearTactica() {
    CMundo* mundo = DarMundo();
    TEntradaZona* entrada = nullptr;
    // Both radii are kRadioZona, so the ellipse is a circle 60 across.
    if (!mundo || mundo->DarListaZonas().AnyadirZonaElipse(puntoRetirada, kRadioZona, kRadioZona,
                                                           false, &entrada) != 0 ||
        !entrada) {
        return;
    }
    // The id is stored before the tactic's Init, because QuitarZona needs it if that fails.
    zonaRetirada = CListaZonas::DarIdZona(entrada);
    auto nueva = std::make_unique<CTacticaHuir>();
    if (nueva->Init(mundo, DarCerebro()->DarCivilizacion(), DarCerebro(), entrada->zona) != 0) {
        // The next attempt makes a zone of its own: this one goes now.
        QuitarZona();
        return;
    }
    tactica = std::move(nueva);
    CLista<int32_t> ids;
    for (int32_t idTropa : DarTropas()) {
        ids.Anyadir(idTropa);
    }
    tactica->AnyadirTropas(&ids, nullptr);
    // Start comes after the troops have joined, so the tactic sets off with the whole band; later
    // arrivals enter through TropaAnyadida.
    tactica->Start();
}

void CObjetivoRetirada::EntregarTropasEnZona() {
    CObjetivo* pueblo = idObjetivoPueblo >= 0 ? DarCerebro()->BuscarObjetivo(idObjetivoPueblo)
                                              : nullptr;
    // Without a village, or once its objective is gone, the troops stay in the zone under this
    // objective.
    if (!pueblo) {
        return;
    }
    // Each hand-over takes the troop out of the tactic: the list is walked as it stood.
    std::vector<int32_t> dentro;
    for (const auto* nodo = tactica->DarTropasDentro().DarCabeza(); nodo; nodo = nodo->siguiente) {
        dentro.push_back(nodo->elemento);
    }
    for (int32_t idTropa : dentro) {
        EntregarTropa(idTropa, pueblo);
    }
}

bool CObjetivoRetirada::TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) {
    // A troop that comes before there is a tactic is not lost to it: CrearTactica fills the new
    // tactic from the objective's own troop list.
    if (tactica) {
        tactica->AddTropa(idTropa, nullptr);
    }
    return true;
}

void CObjetivoRetirada::TropaQuitada(int32_t idTropa) {
    if (tactica) {
        tactica->QuitarTropa(idTropa);
    }
}

bool CObjetivoRetirada::EstoyCombatiendo() const { return tactica && tactica->EstaCombatiendo(); }

void CObjetivoRetirada::ListarTropasLibres(std::vector<TTropaLibreListada>* lista) {
    lista->clear();
    for (int32_t idTropa : DarTropas()) {
        if (CTropa* tropa = BuscarTropaViva(DarMundo(), idTropa)) {
            lista->push_back({tropa, 0.0f});
        }
    }
}

// The order of these calls is the layout of the record, so saving and loading must share it. After
// the first failure the remaining steps are skipped or receive the failed result.
int CObjetivoRetirada::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = AbrirRegistro(archivo, contexto, MARCO_DESPUES);
    if (resultado == 0) resultado = SerializarTacticaPropia(archivo, contexto, &tactica);
    SerializarFinitosSiOk(archivo, &resultado, {&puntoRetirada.x, &puntoRetirada.z});
    SerializarSiOk32(archivo, contexto, &resultado, &zonaRetirada);
    SerializarSiOk32(archivo, contexto, &resultado, &idObjetivoPueblo);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado != 0 && archivo && !archivo->Escribiendo()) {
        // A broken record keeps nothing: deleting it must not take a zone of the world along.
        tactica.reset();
        zonaRetirada = -1;
        idObjetivoPueblo = -1;
    }
    return resultado;
}
