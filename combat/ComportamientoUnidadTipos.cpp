// What the behaviours by soldier type share: the standard combat step with its idle countdown,
// the weapon draw and sheathe rules, the ranged types' choice of what to shoot at, and the frame
// of their saved records.
#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "map/EnteCasilla.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// The idle countdown refills to 12 to 14 ticks.
constexpr int32_t kReposoMinimo = 12;
constexpr int32_t kReposoVariacion = 2;
// Beyond this squared distance only a ranged weapon is drawn for a target.
constexpr float kDistancia2Desenfundar = 100.0f;
// Formations that keep their weapons ready whatever the fight.
constexpr uint32_t kFormacionesEnGuardia = FLAG_OFENSIVA | FLAG_DEFENSIVA | FLAG_TORTUGA;

// One of the three flags is enough; without a troop or a formation there is no guard to keep.
bool EnGuardia(const CTropa* tropa) {
    const CDefFormacion* formacion = tropa ? tropa->DarFormacion() : nullptr;
    return formacion && (formacion->flags & kFormacionesEnGuardia) != 0;
}

// Where the type does not draw its weapon, or there is no definition, DebeDesenfundar and
// DebeEnfundar both say no.
bool Desenfunda(const CUnidad* unidad) {
    const TDefUnidad* tipo = unidad->DarDefUnidad();
    return tipo && (tipo->flags & FLAG_DESENFUNDA_ARMA) != 0;
}

}  // namespace

// One tick of the standard fight, in this order: draw or sheathe, resolve the stroke under way,
// then act on the target as the formation's mobility asks.
void CComportamientoUnidad::CombatirEstandar(bool conReposo) {
    // The count is tested before it is lowered: refilled to 12, it passes twelve ticks without
    // acting and acts on the thirteenth, when it stands at 0. Without conReposo it is left
    // untouched.
    if (conReposo && cuentaReposo-- < 1) {
        cuentaReposo = AleatorioEntero(kReposoVariacion) + kReposoMinimo;
        CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
        if (DebeDesenfundar()) {
            if (cuerpo) {
                cuerpo->Desenfundar();
            }
        } else if (DebeEnfundar() && cuerpo) {
            cuerpo->Enfundar();
        }
    }
    // Comes before the target step, so a stroke begun by that step is not looked at here until the
    // next tick.
    if ((flags & FLAG_COMPORTAMIENTO_GOLPEANDO) != 0 && (unidad->DarFlags() & FLAG_UNIDAD_MUERTA) == 0) {
        ResolverGolpe();
    }
    if (TieneObjetivo()) {
        const CDefFormacion* formacion = DarTropa() ? DarTropa()->DarFormacion() : nullptr;
        // A soldier without a formation counts as semi-static, for which neither combat step below
        // runs.
        const int32_t movilidad = formacion ? formacion->movilidad : MOVILIDAD_SEMIESTATICA;
        if (movilidad == MOVILIDAD_RIGIDA) {
            CombatirRigido();
        } else if (movilidad == MOVILIDAD_MOVIL) {
            CombatirMovil();
        }
        // The target is tested again because the step above may have dropped it. A type that draws
        // its weapon must also have it out; for the others the target alone is enough.
        if (TieneObjetivo() &&
            ((flags & FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA) != 0 || !Desenfunda(unidad))) {
            return;
        }
    }
    PonerGolpeando(false);
}

// A drawing type with its weapon still in needs either a reason to fight and free hands, or a
// formation on guard, which makes up for both. After that the distance to the target can still
// refuse.
bool CComportamientoUnidad::DebeDesenfundar() const {
    if (!Desenfunda(unidad) || (flags & FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA) != 0) {
        return false;
    }
    const CTropa* tropa = DarTropa();
    const CComportamientoTropa* deTropa = DarComportamientoTropa();
    // The troop's target, the soldier's own or a net is each reason enough; -1 stands for no
    // target.
    const bool motivo = (deTropa && deTropa->TieneObjetivo()) || DarIdObjetivo() != -1 ||
                        (flags & FLAG_COMPORTAMIENTO_EN_RED) != 0;
    const bool libre = tropa && tropa->DarIdMaquina() == -1 && !unidad->TieneAccionSobreEntidad() &&
                       (unidad->DarFlags() & FLAG_UNIDAD_CONSTRUYENDO) == 0 && !AtaqueArrojadizo() &&
                       deTropa && deTropa->PuedeUnirse(unidad);
    if (!(motivo && libre) && !EnGuardia(tropa)) {
        return false;
    }
    const TDefArma* arma = tropa ? tropa->DarArma() : nullptr;
    const bool aDistancia = arma && arma->tipo == TIPO_DISTANCIA;
    const CEnte* propio = BuscarEnte(DarIdObjetivo());
    if (!propio) {
        const CEnte* suyo = deTropa ? BuscarEnte(deTropa->DarIdObjetivoActual()) : nullptr;
        // Only a rival troop more than 10 units off holds the weapon back, and only if it is not a
        // ranged one. At exactly 10 the squared distance is 100, which is not beyond the limit.
        const bool lejos = suyo && suyo->DarTipo() == TIPO_TROPA &&
                           Distancia2(suyo->DarPosicion2D()) > kDistancia2Desenfundar;
        return !lejos || aDistancia;
    }
    // For the soldier's own target only a TIPO_CC weapon waits. With no weapon definition it
    // draws, whereas the branch above would hold back at that distance.
    const bool lejos = propio->DarTipo() == TIPO_UNIDAD &&
                       Distancia2(propio->DarPosicion2D()) > kDistancia2Desenfundar;
    return !(lejos && arma && arma->tipo == TIPO_CC);
}

// Not the plain opposite of DebeDesenfundar: both can be false, and the weapon then stays as it
// is. Types with FLAG_PREPARA_ARMA are left out here; CControlUnidad::ActualizarArma sheathes
// theirs.
bool CComportamientoUnidad::DebeEnfundar() const {
    const TDefUnidad* tipo = unidad->DarDefUnidad();
    const CComportamientoTropa* deTropa = DarComportamientoTropa();
    // Desenfunda must stay first: it is false without a definition, which keeps the later read of
    // tipo from a null pointer.
    return Desenfunda(unidad) && (flags & FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA) != 0 &&
           (tipo->flags & FLAG_PREPARA_ARMA) == 0 && !(deTropa && deTropa->TieneObjetivo()) &&
           (flags & FLAG_COMPORTAMIENTO_EN_RED) == 0 && !AtaqueArrojadizo() && !EnGuardia(DarTropa());
}

// Frames a type's record: a block skip, the parent's record, the type's own 32-bit field if it has
// one, and a closing skip. Given padre, that function handles the parent's record instead of the
// base class. 0 is success; the first failure ends the work and is returned.
int CComportamientoUnidad::SerializarBloqueTipo(CArchivo* archivo, CContextoSerializacion* contexto,
                                                TSerializarPadre padre, int32_t* propio) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = padre ? padre(this, archivo, contexto)
                          : CComportamientoUnidad::Serializar(archivo, contexto);
    }
    if (resultado == 0 && propio && archivo->SerializarBytes(propio, 4, 1) != 0) {
        resultado = 1;
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// --- the ranged types' step ---

CTropa* CComportamientoUnidad::DarTropaRival() const {
    // Null when the troop has no behaviour, its target is not found or the target is not a troop.
    const CComportamientoTropa* deTropa = DarComportamientoTropa();
    CEnte* ente = deTropa ? BuscarEnte(deTropa->DarIdObjetivoActual()) : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

// Shooting the soldiers that storm a garrisoned structure would miss the point: the structure
// itself is what the troop is after.
void CComportamientoUnidad::TomarEstructuraAtacada() {
    const CComportamientoTropa* deTropa = DarComportamientoTropa();
    const CUnidad* objetivo = BuscarUnidad(DarIdObjetivo());
    const CEnte* contenedor = objetivo ? DarContenedorObjetivo(objetivo) : nullptr;
    // The swap needs the container to be the very structure the troop is after; a soldier inside
    // another one stays the target.
    if (deTropa && contenedor && contenedor->ComoEstructura() &&
        contenedor->DarHandle() == deTropa->DarIdObjetivoActual()) {
        PonerObjetivo(contenedor->DarHandle());
    }
}

// True when there is no living soldier to shoot at. The two entity types tested first count as
// targets whatever their state, which the caller must check.
bool CComportamientoUnidad::SinBlancoUnidad(const CEnte* ente) const {
    if (ente && (ente->DarTipo() == TIPO_EA || ente->DarTipo() == TIPO_CASILLA_PRADERA)) {
        return false;
    }
    const CUnidad* soldado = ente ? const_cast<CEnte*>(ente)->ComoUnidad() : nullptr;
    return !soldado || soldado->DarVida() <= 0;
}

// Tries the nearby attackers, then the rival troop, then rivals at large, and last the attackers
// again with the looser argument. The two middle searches need conTropa. The first soldier found
// becomes the stored target; when nobody is found the old target stays.
CUnidad* CComportamientoUnidad::BuscarBlancoDistancia(const CTropa* rival, bool conTropa,
                                                      int32_t valor) {
    CUnidad* hallada = ElegirAtacanteCercano(true);
    CComportamientoTropa* deTropa = DarComportamientoTropa();
    if (!hallada && conTropa && deTropa) {
        float distancia2 = -1.0f;
        deTropa->BuscarRivalEnTropa(unidad, rival->DarHandle(), valor, true, &hallada, &distancia2);
        if (!hallada) {
            deTropa->BuscarRival(unidad, valor, true, &hallada, &distancia2);
        }
    }
    if (!hallada) {
        hallada = ElegirAtacanteCercano(false);
    }
    if (hallada) {
        PonerObjetivo(hallada->DarHandle());
    }
    return hallada;
}

// A mobile formation gives 0; other formations, and having none, give 1.
int32_t CComportamientoUnidad::ValorBusquedaDistancia() const {
    const CTropa* tropa = DarTropa();
    const CDefFormacion* formacion = tropa ? tropa->DarFormacion() : nullptr;
    return formacion && formacion->movilidad == MOVILIDAD_MOVIL ? 0 : 1;
}

// Structures and soldiers must also be seen by this one; a grass cell needs only conCasilla and to
// be known standing.
bool CComportamientoUnidad::BlancoUsable(const CEnte* ente, bool conCasilla) const {
    if (!ente) {
        return false;
    }
    if (ente->ComoEstructura()) {
        return ConocidaEnPie(ente) && VeEnte(ente);
    }
    if (ente->DarTipo() == TIPO_CASILLA_PRADERA) {
        return conCasilla && ConocidaEnPie(ente);
    }
    const CUnidad* soldado = const_cast<CEnte*>(ente)->ComoUnidad();
    return soldado && soldado->DarVida() > 0 && VeEnte(soldado);
}

// With directo the blow goes straight to the target according to its kind; without it
// ResolverGolpe decides, and a grass cell gets nothing.
void CComportamientoUnidad::GolpearEnPose(bool directo) {
    if ((flags & FLAG_COMPORTAMIENTO_GOLPEANDO) == 0 || (unidad->DarFlags() & FLAG_UNIDAD_MUERTA) != 0) {
        return;
    }
    CEnte* ente = BuscarEnte(DarIdObjetivo());
    CUnidad* soldado = ente ? ente->ComoUnidad() : nullptr;
    const CTropa* suTropa = soldado ? soldado->DarTropa() : nullptr;
    if (!ente || (suTropa && (suTropa->DarFlags() & FLAG_TROPA_ESPEJISMO) != 0)) {
        return;
    }
    const bool casilla = ente->DarTipo() == TIPO_CASILLA_PRADERA;
    if (!directo) {
        if (!casilla) {
            ResolverGolpe();
        }
    } else if (soldado) {
        GolpearUnidad(soldado);
    } else if (CEstructura* estructura = ente->ComoEstructura()) {
        GolpearEstructura(estructura);
    } else if (casilla) {
        // The type test behind casilla is what makes this static cast valid.
        GolpearCasilla(static_cast<CEnteCasilla*>(ente));
    }
}

bool CComportamientoUnidad::DisparaMinimo() const {
    const TDefUnidad* tipo = unidad->DarDefUnidad();
    return tipo && (tipo->flags & FLAG_DISPARAR_MINIMO) != 0;
}

void CComportamientoUnidad::MarcarPermanencia(const CEnte* objetivo) {
    const TDefProyectil* definicion = proyectil ? proyectil->DarDefinicion() : nullptr;
    // The flag is tested before the draw, so projectiles that cannot stay use up no random number.
    if (definicion && (definicion->flags & FLAG_PERMANECER_ESCENARIO) != 0 &&
        AleatorioReal(1.0f) <= kProporcionMarcador) {
        const CUnidad* soldado = objetivo ? const_cast<CEnte*>(objetivo)->ComoUnidad() : nullptr;
        // A shot at a flying soldier gets no mark; one at a structure, a cell or nothing does.
        if (!(soldado && soldado->EsVoladora())) {
            proyectil->PonerFlags(proyectil->DarFlags() | PROYECTIL_MARCADOR);
        }
    }
}
