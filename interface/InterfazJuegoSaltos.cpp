// The camera jumps that go with the selection: the next selected entity (a scout troop and its
// familiar in turn), a troop, the notices one by one backwards, the troop to follow, the
// civilization's explorers and special troops in turn; and the queries the orders panel asks.
#include <algorithm>
#include <cmath>

#include "base/Texto.h"
#include "defs/DefUnidad.h"
#include "interface/Camara.h"
#include "interface/InterfazJuego.h"
#include "interface/ResolverEnte.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// The camera's kind of a followed entity: an entity id.
constexpr int32_t kSeguirEnte = 1;

bool EsExplorador(const CTropa* tropa) {
    return tropa != nullptr && tropa->DarDefUnidad() != nullptr &&
           (tropa->DarDefUnidad()->flags & FLAG_EXPLORADOR) != 0;
}

// Inside the map on a cell the local player has never seen (or no longer sees).
bool SinExplorar(const CMundo* mundo, const TVector2D& punto) {
    const CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    const CMapaVisibilidad* mapa = local != nullptr ? local->DarMapaVisibilidad() : nullptr;
    if (mapa == nullptr || !mapa->EsValida()) return false;
    const int x = int(std::floor(punto.x));
    const int z = int(std::floor(punto.z));
    return mapa->Contiene(x, z) && (mapa->DarCelda(x, z) & kCuentaCelda) == 0;
}

}  // namespace

TRefEnte* CInterfazJuego::SiguienteSalto(CEnte** destino) {
    const bool haciaFamiliar = (flags & IJ_SALTO_FAMILIAR) != 0 && refActiva != nullptr &&
                               std::find(seleccion.begin(), seleccion.end(), refActiva) !=
                                   seleccion.end() &&
                               EsExplorador(ResolverTropa(DarMundo(), *refActiva));
    TRefEnte* ref = haciaFamiliar ? refActiva : DarSiguienteSeleccionado(refActiva);
    *destino = ref != nullptr ? ResolverId(DarMundo(), ref->id) : nullptr;
    flags &= ~IJ_SALTO_FAMILIAR;
    CTropa* tropa = TropaDeEnte(*destino);
    if (!EsExplorador(tropa)) return ref;
    if (!haciaFamiliar) {
        flags |= IJ_SALTO_FAMILIAR;
    } else if (CUnidad* familiar = tropa->DarFamiliar()) {
        *destino = familiar;
    }
    return ref;
}

// The camera stays where it is rather than show ground the player has not explored.
void CInterfazJuego::MirarSalto(const TVector2D& punto) {
    if (camara == nullptr) return;
    if (!DepuracionActiva(DEPURACION_VER_TODO) && SinExplorar(DarMundo(), punto)) return;
    camara->MirarPunto(punto, false, false);
    camara->PararMovimiento();
}

void CInterfazJuego::CentrarEnSeleccion() {
    if (seleccion.empty()) return;
    CEnte* destino = nullptr;
    TRefEnte* ref = SiguienteSalto(&destino);
    if (destino == nullptr) return;
    TVector2D punto = destino->DarPosicion2D();
    // A flying familiar is seen on the ground below it, along the camera's direction.
    const CUnidad* soldado = destino->DarTipo() == TIPO_UNIDAD ? destino->ComoUnidad() : nullptr;
    if (soldado != nullptr && soldado->EsVoladora() && camara != nullptr) {
        const TVector3 suelo = camara->PuntoMiradoDesde(soldado->DarPosicion3D());
        punto = CrearVector2D(suelo.x, suelo.z);
    }
    MirarSalto(punto);
    refActiva = ref;
}

void CInterfazJuego::CentrarEnTropa(const CTropa* tropa) {
    if (camara == nullptr || tropa == nullptr) return;
    camara->MirarPunto(tropa->DarPosicion2D(), false, false);
    camara->PararMovimiento();
}

// The ageing of notices can leave the index at -1, or past the last: every index at or below 0
// goes round to the last notice.
void CInterfazJuego::CentrarEnAvisoAnterior() {
    const int32_t numero = int32_t(avisos.size());
    if (numero == 0) return;
    const int32_t actual = std::min(avisoActual, numero);
    PonerAvisoActual(actual <= 0 ? numero - 1 : actual - 1);
    if (camara != nullptr) camara->MirarPunto(avisos[size_t(avisoActual)]->punto, false, false);
}

void CInterfazJuego::SeguirReferencia(bool desdePuntero) {
    if (camara == nullptr) return;
    const CTropa* tropa = nullptr;
    if (desdePuntero) {
        tropa = ResolverTropa(DarMundo(), refBajoPuntero);
    } else if (!seleccion.empty()) {
        CEnte* destino = nullptr;
        refActiva = SiguienteSalto(&destino);
        tropa = TropaDeEnte(destino);
    }
    if (tropa != nullptr) camara->EngancharATropa(kSeguirEnte, tropa->DarHandle());
}

bool CInterfazJuego::SeleccionarSolo(int32_t id) {
    CEnte* ente = ResolverId(DarMundo(), id);
    if (ente == nullptr) return false;
    DeseleccionarTipo(-1);
    SeleccionarEnte(ente, true);
    NotificarEntes(VIGILAR_SELECCION, seleccion);
    return true;
}

void CInterfazJuego::SeleccionarSiguienteCiclo1() {
    if (civilizacionMostrada == nullptr ||
        !SeleccionarSolo(civilizacionMostrada->SiguienteExplorador())) {
        return;
    }
    SeguirReferencia(false);
    RefrescarPaneles();
}

// A special troop bound to a structure stands for that structure.
void CInterfazJuego::SeleccionarSiguienteCiclo2() {
    if (civilizacionMostrada == nullptr) return;
    int32_t id = civilizacionMostrada->SiguienteEspecial();
    const CTropa* tropa = TropaDeEnte(ResolverId(DarMundo(), id));
    if (tropa != nullptr && tropa->DarEstructuraAsignada() != -1) id = tropa->DarEstructuraAsignada();
    if (!SeleccionarSolo(id)) return;
    CentrarEnSeleccion();
    RefrescarPaneles();
}

// Only a familiar troop of one soldier whose master has a troop hands the camera over.
void CInterfazJuego::CederCamaraAlAmo(CTropa* familiar, bool /*flag*/) {
    if (camara == nullptr || familiar == nullptr || camara->movimiento != CAMARA_SIGUIENDO ||
        camara->DarEnteSeguido() != familiar->DarHandle() ||
        familiar->DarUnidades().DarNumElementos() != 1) {
        return;
    }
    CEnte* amo = ResolverId(DarMundo(), familiar->DarIdAmo());
    const CTropa* tropa = amo != nullptr && amo->DarTipo() == TIPO_UNIDAD ? TropaDeEnte(amo) : nullptr;
    if (tropa != nullptr) camara->EngancharATropa(kSeguirEnte, tropa->DarHandle());
}

void CInterfazJuego::SeguirCambioDeId(int32_t anterior, int32_t nuevo) {
    if (camara == nullptr || camara->movimiento != CAMARA_SIGUIENDO ||
        camara->DarEnteSeguido() != anterior || ResolverId(DarMundo(), nuevo) == nullptr) {
        return;
    }
    camara->EngancharATropa(kSeguirEnte, nuevo);
}

// --- queries ---

bool CInterfazJuego::HayTropaSeleccionada() const {
    return std::any_of(seleccion.begin(), seleccion.end(),
                       [](const TRefEnte* ref) { return ref->tipo == REF_TROPA; });
}

// Free: no familiar out, or one out while the troop is not in the middle of its release.
bool CInterfazJuego::AlgunaConFamiliarLibre(bool lobo) const {
    const char* buscado = lobo ? "LOBO" : "HALCON";
    for (const CTropa* tropa : TropasSeleccionadas()) {
        const TDefUnidad* tipo = tropa->DarDefUnidad();
        if (!EsExplorador(tropa) || tipo->tipoFamiliar == nullptr ||
            CompararSinMayusculas(tipo->tipoFamiliar, buscado) != 0) {
            continue;
        }
        if (tropa->DarFamiliar() == nullptr || !tropa->DarControl().EsAccionFamiliar()) return true;
    }
    return false;
}

bool CInterfazJuego::AlgunaPuedeUsar(const TDefHabilidad* habilidad) const {
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    return std::any_of(tropas.begin(), tropas.end(), [&](const CTropa* tropa) {
        return tropa->PuedeUsarHabilidad(habilidad, -1);
    });
}
