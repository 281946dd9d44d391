// An explorer's familiar: the falcon it carries or the wolf at its heel, released as a troop of
// its own, back to its master, and carried again once that troop ends.
#include <algorithm>
#include <new>

#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/bodies/CuerpoHalcon.h"
#include "movement/bodies/FabricaCuerpos.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// A released familiar starts this much above its master.
constexpr float kAlturaSuelta = 0.2f;
// A familiar farther than this from its master is away (compared squared).
constexpr float kDistanciaFamiliar2 = 0.25f;
// Troop flag of a familiar's troop.
constexpr uint32_t kTropaFamiliar = 0x200000;

IInterfazJuego* InterfazDe(const CMundo* mundo) {
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

CUnidad* SoldadoDe(const CMundo* mundo, int32_t id) {
    CEnte* ente = mundo && id != -1 ? const_cast<CMundo*>(mundo)->DarTablaEntes().BuscarHandle(id)
                                    : nullptr;
    return ente ? ente->ComoUnidad() : nullptr;
}

}  // namespace

void CUnidad::LiberarFamiliar() {
    if (!familiar) {
        return;
    }
    if (familiar->objeto) {
        if (cuerpo) {
            cuerpo->PonerCuerpoFamiliar(nullptr);
        }
        familiar->objeto->LiberarModelo();
        delete familiar->objeto;
    }
    delete familiar;
    familiar = nullptr;
}

int CUnidad::CrearFamiliar() {
    const char* tipoFamiliar = definicion ? definicion->tipoFamiliar : nullptr;
    if (!tipoFamiliar) {
        return 0;
    }
    if (tipoFamiliar == NombreInterno("HALCON")) {
        return CrearHalcon();
    }
    return tipoFamiliar == NombreInterno("LOBO") ? CrearLobo() : 0;
}

int CUnidad::CrearHalcon() {
    const TDefUnidad* halcon = BuscarDefUnidad("HALCON");
    if (!PonerRegistroFamiliar(-1, FAMILIAR_HALCON)) {
        return 1;
    }
    CCuerpoUnidad* objeto = CrearCuerpoUnidad(kCuerpoHalcon);
    if (!objeto) {
        return 1;
    }
    familiar->objeto = objeto;
    CMundo* mundo = DarMundo();
    const int resultado = objeto->Init(halcon ? halcon->motor : nullptr, this, DarPosicion3D(),
                                       DarAngulo(), mundo ? mundo->DarEscenarioVisual() : nullptr,
                                       true);
    if (cuerpo) {
        cuerpo->PonerCuerpoFamiliar(objeto);
    }
    return resultado;
}

// The wolf's troop needs the explorer's side: an explorer not yet in a troop keeps its wolf
// unmade until its troop joins a side (TraerLobo).
int CUnidad::CrearLobo() {
    if (!PonerRegistroFamiliar(-1, FAMILIAR_LOBO)) {
        return 1;
    }
    return TraerLobo();
}

int CUnidad::TraerLobo() {
    if (!familiar || familiar->tipo != FAMILIAR_LOBO || familiar->id != -1 ||
        !DarCivilizacion()) {
        return 0;
    }
    CUnidad* lobo = CrearSoldadoFamiliar();
    if (!lobo) {
        return 1;
    }
    lobo->DarTropa()->DarControl().Formar(false);
    return 0;
}

// A troop of the familiar type at the explorer, of its side, with one soldier that follows it.
// It joins the side already marked as a familiar, so that no computer player takes it for a
// troop of its own.
CUnidad* CUnidad::CrearSoldadoFamiliar() {
    CMundo* mundo = DarMundo();
    CCivilizacion* civilizacion = DarCivilizacion();
    const char* nombre = familiar->tipo == FAMILIAR_LOBO ? "LOBO_SCOUT" : "HALCON";
    const TDefUnidad* tipo = BuscarDefUnidad(nombre);
    const CDefFormacion* formacion = tipo ? tipo->formacionEstandar : nullptr;
    if (!mundo || !formacion) {
        return nullptr;
    }
    TVector3 punto = DarPosicion3D();
    punto.y += kAlturaSuelta;
    CTropa* suTropa =
        mundo->CrearTropa(nullptr, DarAngulo(), punto, 1, nombre, formacion->identificador, false);
    CUnidad* soldado = suTropa ? suTropa->DarUnidad(0) : nullptr;
    if (soldado) {
        suTropa->PonerFlags((suTropa->DarFlags() | kTropaFamiliar) & ~FLAG_TROPA_MOVER_OCUPADA);
    }
    if (!soldado || (civilizacion && !civilizacion->AnyadirTropa(suTropa))) {
        mundo->DestruirTropa(suTropa);
        return nullptr;
    }
    suTropa->DarControl().PonerFormacion(formacion, false);
    familiar->id = soldado->DarHandle();
    soldado->PonerIdAmo(DarHandle());
    return soldado;
}

CUnidad* CUnidad::SoltarFamiliar() {
    if ((flags & FLAG_UNIDAD_CON_FAMILIAR) == 0 || !familiar) {
        return nullptr;
    }
    CMundo* mundo = DarMundo();
    CUnidad* soldado = nullptr;
    if (familiar->id == -1) {
        soldado = CrearSoldadoFamiliar();
        if (soldado) {
            soldado->DarTropa()->DarControl().Formar(false);
            CCivilizacion* local = mundo->DarCivilizacionLocal();
            IModoJuego* modo = mundo->DarModoJuego();
            const uint32_t depuracion = modo ? modo->DarFlagsDepuracion() : 0;
            soldado->ActualizarVisibilidad(local ? local->DarMapaVisibilidad() : nullptr,
                                           FlagDepuracion(depuracion, DEPURACION_VER_TODO),
                                           FlagDepuracion(depuracion,
                                                          DEPURACION_TERRENO_DESCUBIERTO));
        }
    } else {
        soldado = SoldadoDe(mundo, familiar->id);
    }
    if (!soldado || !soldado->DarTropa()) {
        return nullptr;
    }
    if (familiar->objeto) {
        familiar->objeto->PonerVisible(false);
        if (soldado->DarCuerpo()) {
            soldado->DarCuerpo()->Volar();
        }
    }
    IInterfazJuego* interfaz = InterfazDe(mundo);
    if (interfaz && tropa && tropa->EstaSeleccionada()) {
        interfaz->RefrescarSeleccion();
    }
    // The player's own falcon joins his selection; another side's is none of his to command.
    CTropa* suTropa = soldado->DarTropa();
    if (interfaz && suTropa->DarCivilizacion() &&
        suTropa->DarCivilizacion() == mundo->DarCivilizacionLocal()) {
        interfaz->SeleccionarEnte(suTropa, true);
    }
    return soldado;
}

void CUnidad::SoltarAmo() {
    CUnidad* amo = SoldadoDe(DarMundo(), idAmo);
    if (amo && amo->familiar) {
        amo->familiar->id = -1;
        if (amo->familiar->objeto) {
            amo->familiar->objeto->PonerVisible(true);
        }
        amo->flags |= FLAG_UNIDAD_CON_FAMILIAR;
    }
    idAmo = -1;
}

void CUnidad::RegresarFamiliar() {
    const CMundo* mundo = DarMundo();
    if (!SoldadoDe(mundo, idAmo) || !tropa) {
        return;
    }
    tropa->DarControl().AnularOrden();
    tropa->AccionFamiliarSobreTropa();
    IInterfazJuego* interfaz = InterfazDe(mundo);
    if (interfaz && tropa->EstaSeleccionada()) {
        interfaz->RefrescarSeleccion();
    }
}

bool CUnidad::FamiliarLejos() const {
    const CUnidad* amo = SoldadoDe(DarMundo(), idAmo);
    if (!amo) {
        return false;
    }
    const float dx = amo->DarPosicion3D().x - DarPosicion3D().x;
    const float dz = amo->DarPosicion3D().z - DarPosicion3D().z;
    return dx * dx + dz * dz > kDistanciaFamiliar2;
}
