/*
 * Turns a projectile's flight into harm. Each tick Actualizar picks a damage step by the weapon's
 * damage kind; the step chooses the victims and hands them to HerirUnidad, HerirEstructura or
 * HerirCasilla. These reckon the damage through DanyoContraEnte, deal it, and then tell the sides
 * concerned. Shooter, troop and target are looked up by id at each use, because they can vanish
 * while the projectile flies. The owner pointer must be set by InitProyectil or a load before a
 * damage step runs, as the steps read it unchecked.
 */
#include "combat/ComportamientoProyectil.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefArma.h"
#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/EnteCasilla.h"
#include "map/MapaLogico.h"
#include "movement/Proyectil.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "structures/Puerta.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/IEscenarioVisual.h"
#include "world/IGestorEfectos.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Troop state bits read here: a mirage's shots hurt nobody; a familiar troop hit is sent back to
// its master unless it already returns.
constexpr uint32_t kTropaFamiliar = 0x200000;
// A soldier that stands in for its troop's machine passes its hits on to the machine.
constexpr uint32_t kUnidadTripulante = FLAG_UNIDAD_PUESTO_TIPADO;
// The cell bit of a structure, which the reach walk of damage on the way follows.
constexpr uint32_t kCasillaEstructura = 0x100;
constexpr float kDireccionNula = 0.000001f;
// The dust of damage on the way.
constexpr int32_t kEfectoPolvoCamino = 8;
// A structure nearer than this (squared) measures its reach by its cells.
constexpr float kCercaniaEstructura = 9.0f;
// Kinds of a mana theft value.
constexpr int32_t kRoboPorcentaje = 0;
constexpr int32_t kRoboAbsoluto = 1;
constexpr int32_t kEstructuraPuerta = 2;

// Horizontal distance only, left squared so that callers compare it with squared reaches: from (0,
// 0) to (3, 4) it gives 25. Height is left out, and DanyoArea tests it apart.
float Distancia2(const TVector3& a, const TVector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

TParametrosEfecto Bloque(std::initializer_list<float> valores) {
    TParametrosEfecto bloque;
    std::copy(valores.begin(), valores.end(), bloque.valores);
    bloque.numero = static_cast<int>(valores.size());
    return bloque;
}

}  // namespace

int32_t DanyoContraEnte(const TDefArma& arma, const CEnte* ente, int32_t* fuego) {
    TExtensionEnte defensa;
    ente->DarExtension(&defensa);
    const TDanyo porcentajes{defensa.valores[0], defensa.valores[1], defensa.valores[2],
                             defensa.valores[3], defensa.valores[4]};
    int32_t danyo = 0;
    CalcularDanyo(arma.danyo, porcentajes, 0.0f, &danyo, fuego);
    return danyo;
}

CComportamientoProyectil::~CComportamientoProyectil() { CComportamientoProyectil::End(); }

// End comes first, while the live flag of an earlier use still stands; the root's Init then sets
// ticks and target back. The hit list is started afterwards in any case, since End leaves it alone
// when the behaviour was never live.
int CComportamientoProyectil::InitProyectil(CProyectil* nuevo) {
    End();
    CComportamiento::Init();
    heridos.Init();
    proyectil = nuevo;
    return 0;
}

// The hit list must be emptied before the root's End, which clears the live flag this test reads.
// A second call, such as the one from the destructor after an explicit End, finds the flag down
// and does nothing.
void CComportamientoProyectil::End() {
    if (EstaInicializado()) {
        heridos.Init();
    }
    CComportamiento::End();
}

// --- the dispatch ---

void CComportamientoProyectil::Actualizar() {
    CComportamiento::Actualizar();
    const TDefProyectil* definicion = proyectil ? proyectil->DarDefinicion() : nullptr;
    if (!definicion || definicion->accion != TIPO_ACCION_DANYAR) {
        return;
    }
    const bool impacto = (proyectil->DarFlags() & PROYECTIL_IMPACTADO) != 0;
    // Area and final damage wait for the impact bit, so they strike only in a tick where it is
    // raised. Damage on the way needs no impact and runs from the first tick.
    switch (proyectil->DarArma().tipoDanyo) {
        case DANYO_AREA:
            if (impacto) {
                DanyoArea();
            }
            break;
        case DANYO_MOVIMIENTO: {
            CEnte* objetivo = BuscarEnte(proyectil->DarIdObjetivo());
            CUnidad* unidad = objetivo ? objetivo->ComoUnidad() : nullptr;
            // A machine or structure target is hit through DanyoFinal in the impact tick, so that
            // hit does not hang on a distance test. Until then, and for other targets throughout,
            // whatever lies within reach on the way is hurt.
            const bool directo = (unidad && unidad->EsMaquina()) || (objetivo && objetivo->ComoEstructura());
            if (directo && impacto) {
                DanyoFinal();
            } else {
                DanyoMovimiento();
            }
            break;
        }
        case DANYO_FINAL:
            if (impacto) {
                DanyoFinal();
            }
            break;
        default:
            break;
    }
}

// A target that is a troop stands for its machine, if it has one; a plain soldier, a structure or
// a lost target gives null. The last test matters because the unit found need not be a machine.
CUnidad* CComportamientoProyectil::DarMaquinaObjetivo() const {
    CEnte* objetivo = BuscarEnte(proyectil->DarIdObjetivo());
    CUnidad* maquina = objetivo ? objetivo->ComoUnidad() : nullptr;
    if (CTropa* tropa = objetivo ? objetivo->ComoTropa() : nullptr) {
        maquina = tropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    }
    return maquina && maquina->EsMaquina() ? maquina : nullptr;
}

// The crew around a targeted machine is spared; the machine itself is not.
bool CComportamientoProyectil::EsVictimaValida(CEnte* ente, const CUnidad* maquina) const {
    CUnidad* unidad = ente->ComoUnidad();
    if (!unidad) {
        return true;
    }
    const CTropa* tropa = unidad->DarTropa();
    if (!tropa || tropa->TieneObjetivo() || unidad->DarVida() <= 0) {
        return false;
    }
    // Allies are spared only when the weapon has no friendly fire and the shooting troop can still
    // be found, since its civilization is needed for the comparison.
    const CTropa* tiradora = DarTropaTirador();
    if (!proyectil->DarArma().fuegoAliado && tiradora &&
        CivilizacionesAliadas(tiradora->DarCivilizacion(), tropa->DarCivilizacion())) {
        return false;
    }
    return !maquina || unidad == maquina || tropa != maquina->DarTropa();
}

void CComportamientoProyectil::BuscarCandidatos(CLista<CEnte*>* lista) const {
    CMundo* mundo = proyectil->DarMundo();
    if (!mundo) {
        return;
    }
    // Each search empties the list it fills: the structures join after the soldiers.
    const TVector2D punto = CrearVector2D(proyectil->DarPosicion().x, proyectil->DarPosicion().z);
    CLista<CEnte*> estructuras;
    mundo->DarMapa().BuscarUnidadesEnRadio(punto, lista, kRadioBusquedaProyectil);
    mundo->DarMapa().BuscarEstructurasEnRadio(punto, &estructuras, -1, kRadioBusquedaProyectil);
    for (auto* nodo = estructuras.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)lista->Anyadir(nodo->elemento);
    }
}

// d² is divided by R, not by R²: the area's fall-off is steeper than its edge.
void CComportamientoProyectil::DanyoArea() {
    // A targeted machine takes the whole hit at factor 1 and ends the step: nobody around it is
    // searched, and neither distance nor height is tested.
    if (CUnidad* maquina = DarMaquinaObjetivo()) {
        HerirUnidad(maquina, 1.0f);
        return;
    }
    const TDefArma& arma = proyectil->DarArma();
    const TVector3& posicion = proyectil->DarPosicion();
    CLista<CEnte*> candidatos;
    BuscarCandidatos(&candidatos);
    for (auto* nodo = candidatos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEnte* ente = nodo->elemento;
        if (!EsVictimaValida(ente, nullptr)) {
            continue;
        }
        const TVector3& suya = ente->DarPosicion3D();
        const float d2 = Distancia2(suya, posicion);
        if (d2 >= arma.radioArea * arma.radioArea ||
            std::fabs(suya.y - posicion.y) >= kAlturaAreaProyectil) {
            continue;
        }
        if (CUnidad* unidad = ente->ComoUnidad()) {
            // With radius 2 and coefficients 1 and 0, a soldier at distance 1 gets 1 - 1/2 = 0.5,
            // and one at 1.5 gets 1 - 2.25/2 = -0.125. The clamp turns that into 0, as a negative
            // factor would give negative damage.
            const float k = (1.0f - d2 / arma.radioArea) * arma.coefAreaA + arma.coefAreaB;
            HerirUnidad(unidad, std::clamp(k, 0.0f, 1.0f));
        } else if (CEstructura* estructura = ente->ComoEstructura()) {
            HerirEstructura(estructura);
        }
    }
}

void CComportamientoProyectil::DanyoMovimiento() {
    const TDefArma& arma = proyectil->DarArma();
    const TVector3& posicion = proyectil->DarPosicion();
    CUnidad* maquina = DarMaquinaObjetivo();
    CLista<CEnte*> candidatos;
    BuscarCandidatos(&candidatos);
    for (auto* nodo = candidatos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEnte* ente = nodo->elemento;
        if (!EsVictimaValida(ente, maquina)) {
            continue;
        }
        const float d2 = Distancia2(ente->DarPosicion3D(), posicion);
        CEstructura* estructura = ente->ComoEstructura();
        // Within three units a structure is measured by its own cells, because the projectile can
        // be over a wide building while its centre is still beyond the weapon's reach. Farther
        // away the weapon's reach, squared to match d2, applies as it does to soldiers.
        const float alcance = estructura && d2 < kCercaniaEstructura
                                  ? AlcanceEstructura(estructura)
                                  : arma.distanciaEmbestida * arma.distanciaEmbestida;
        if (d2 >= alcance) {
            continue;
        }
        LevantarPolvo();
        if (CUnidad* unidad = ente->ComoUnidad()) {
            HerirUnidad(unidad, 1.0f);
        } else if (estructura) {
            HerirEstructura(estructura);
        }
    }
}

// Steps from the structure towards the projectile while the cells stay the structure's.
float CComportamientoProyectil::AlcanceEstructura(const CEstructura* estructura) const {
    const TVector3& desde = estructura->DarPosicion3D();
    const TVector3& hasta = proyectil->DarPosicion();
    float dx = hasta.x - desde.x;
    float dz = hasta.z - desde.z;
    const float largo = std::sqrt(dx * dx + dz * dz);
    if (largo < kDireccionNula) {
        dx = dz = 0.0f;
    } else {
        dx /= largo;
        dz /= largo;
    }
    const CMapaLogico& mapa = proyectil->DarMundo()->DarMapa();
    TVector3 punto = desde;
    int x = static_cast<int>(std::floor(punto.x));
    int z = static_cast<int>(std::floor(punto.z));
    // The walk goes one unit at a time and ends at the first cell off the map or without the
    // structure bit. The direction test is needed when projectile and structure share a spot: with
    // no step to take, the loop would never end.
    while (mapa.ContieneCasilla(x, z) && (mapa.DarPalabra(x, z, false) & kCasillaEstructura) != 0 &&
           (dx != 0.0f || dz != 0.0f)) {
        punto.x += dx;
        punto.z += dz;
        x = static_cast<int>(std::floor(punto.x));
        z = static_cast<int>(std::floor(punto.z));
    }
    // The larger of the squared distances to the end point and to its cell's corner is taken, plus
    // one. From (10.5, 10.5) along x with cells 10 and 11 built, the walk ends at 12.5: the corner
    // (12, 10) gives 2.5 and the point 4, so the squared reach is 5.
    const TVector3 esquina = CrearVector3(static_cast<float>(x), desde.y, static_cast<float>(z));
    return std::max(Distancia2(desde, esquina), Distancia2(desde, punto)) + 1.0f;
}

// Headless, or when the local player does not see the projectile, no dust is raised.
void CComportamientoProyectil::LevantarPolvo() const {
    CMundo* mundo = proyectil->DarMundo();
    if (!proyectil->EstaVisible() || !mundo) {
        return;
    }
    const TVector3& posicion = proyectil->DarPosicion();
    if (IEscenarioVisual* escenario = mundo->DarEscenarioVisual()) {
        if (IGestorEfectos* gestor = escenario->DarGestorEfectos()) {
            const TManejadorEfecto efecto =
                gestor->LanzarEfectoPrioridad(kEfectoPolvoCamino, posicion, 0, 0);
            if (efecto.id != 0) {
                gestor->ConfigurarEfecto(efecto, 0, Bloque({2.0f, 0.1f, 1.0f, 1.0f, 0.1f, 1.4f, 1.0f}));
                gestor->ConfigurarEfecto(efecto, 1,
                                         Bloque({0.0f, 0.4f, 0.1f, 0.3f, 20.0f, 0.02f, 0.6f}));
                gestor->ColocarEfecto(efecto, posicion);
                gestor->ActivarEfecto(efecto, true);
                gestor->LiberarTrasActualizaciones(efecto, 0);
            }
        }
    }
    mundo->DarEmisor().ReproducirImpacto(proyectil->DarVisibilidad(),
                                         proyectil->DarDefinicion()->tipo,
                                         CrearVector2D(posicion.x, posicion.z));
}

void CComportamientoProyectil::DanyoFinal() {
    CEnte* objetivo = BuscarEnte(proyectil->DarIdObjetivo());
    if (!objetivo) {
        return;
    }
    if (CUnidad* unidad = objetivo->ComoUnidad()) {
        HerirUnidad(unidad, 1.0f);
    } else if (CEstructura* estructura = objetivo->ComoEstructura()) {
        HerirEstructura(estructura);
    } else if (objetivo->DarTipo() == TIPO_CASILLA_PRADERA) {
        HerirCasilla(static_cast<CEnteCasilla*>(objetivo));
    }
}

// --- hurting ---

void CComportamientoProyectil::HerirUnidad(CUnidad* victima, float factor) {
    // A soldier already listed is left alone: damage on the way can meet the same one in several
    // ticks as the projectile passes.
    if (!victima || heridos.Buscar(victima->DarHandle())) {
        return;
    }
    int32_t idHerido = victima->DarHandle();
    const CTropa* tiradora = DarTropaTirador();
    const CTropa* tropaVictima = victima->DarTropa();
    // Damage needs a shooting troop that is found and is no mirage, and a victim whose troop is no
    // familiar. Victims that fail this still go on to AvisarImpacto below, which is how a familiar
    // is sent back without being hurt.
    if (tiradora && (tiradora->DarFlags() & FLAG_TROPA_ESPEJISMO) == 0 && tropaVictima &&
        (tropaVictima->DarFlags() & kTropaFamiliar) == 0) {
        // A crew soldier standing in for its machine passes the hit on to it.
        if ((victima->DarFlags() & kUnidadTripulante) != 0 && !victima->EsMaquina()) {
            if (CUnidad* maquina = tropaVictima->DarUnidadEspecial(UNIDAD_MAQUINA)) {
                Danyar(maquina, factor);
                // The machine's id is listed in place of the soldier's, so the machine met later
                // as a candidate is not hurt a second time.
                idHerido = maquina->DarHandle();
            }
        } else {
            Danyar(victima, factor);
        }
        (void)heridos.Anyadir(idHerido);
    }
    AvisarImpacto(victima);
    if ((proyectil->DarFlags() & PROYECTIL_ENVENENADO) != 0) {
        Envenenar(victima);
    }
}

void CComportamientoProyectil::Danyar(CUnidad* victima, float factor) {
    CComportamientoUnidad* suyo = victima->DarComportamiento();
    const CTropa* tiradora = DarTropaTirador();
    if (!suyo || !tiradora) {
        return;
    }
    const TDefArma& arma = proyectil->DarArma();
    int32_t fuego = 0;
    // The factor scales the damage but not the fire: 37 by 0.5 gives 18.5 before it becomes whole,
    // while the fire is added in full.
    const int32_t danyo = TruncarAEntero(
        static_cast<double>(static_cast<float>(DanyoContraEnte(arma, victima, &fuego)) * factor));
    suyo->RecibirDanyo(danyo, arma.tipologiaDanyo, tiradora->DarHandle());
    suyo->AnyadirFuego(fuego);
    const TDefHabilidad* habilidad =
        proyectil->DarHabilidad() ? BuscarDefHabilidad(proyectil->DarHabilidad()) : nullptr;
    // The effect does not depend on the factor, so a soldier near the rim of an area, with a
    // factor of 0, gets it too.
    if (habilidad && (habilidad->flagsTipo & FLAG_PARALIZA_UNIDADES) != 0) {
        victima->AnyadirEfectoHabilidad(habilidad, 0);
    }
    const CTropa* tropaVictima = victima->DarTropa();
    AvisarCombateLocal(tiradora->DarCivilizacion(), tropaVictima ? tropaVictima->DarCivilizacion() : nullptr);
}

void CComportamientoProyectil::AvisarImpacto(CUnidad* victima) {
    CUnidad* tirador = DarTirador();
    if (!tirador) {
        return;
    }
    MarcarImpacto();
    CTropa* tiradora = DarTropaTirador();
    CTropa* tropaVictima = victima->DarTropa();
    CComportamientoTropa* ataque = tiradora ? tiradora->DarComportamiento() : nullptr;
    // Both troops learn of the hit: the shooter's is told whom it hurt unless the victim's vision
    // is blocked, and the victim's notes who attacked it.
    if (tropaVictima && !tropaVictima->TieneVisionBloqueada() && ataque) {
        ataque->AvisarDanyoCausado(tropaVictima);
    }
    if (tiradora && tropaVictima && tropaVictima->DarComportamiento()) {
        tropaVictima->DarComportamiento()->AnotarAgresor(tiradora->DarHandle());
    }
    // A familiar already on its way back gets no second order, so later hits do not restart its
    // return.
    if (tropaVictima && (tropaVictima->DarFlags() & kTropaFamiliar) != 0 &&
        (tropaVictima->DarFlags() & FLAG_TROPA_VOLVIENDO_AMO) == 0) {
        tropaVictima->OrdenVolverAmo(tropaVictima->DarPosicion2D());
    }
    if (ataque) {
        ataque->SumarProyectilesEnVuelo(-1);
    }
    RobarMana(tirador, tropaVictima);
    // Life is read here after the damage was dealt, so the hit that brings it to 0 earns the
    // experience.
    if (victima->DarVida() <= 0 && victima->DarDefUnidad()) {
        tirador->RepartirExperiencia(victima->DarDefUnidad()->experienciaPorMuerte);
    }
}

// The theft never leaves negative mana.
void CComportamientoProyectil::RobarMana(const CUnidad* tirador, CTropa* tropaVictima) const {
    const char* nombre = NombreInterno("ATAQUE_CABEZA");
    const CTropa* tiradora = tirador->DarTropa();
    const TDefHabilidad* habilidad = BuscarDefHabilidad(nombre);
    if (!tropaVictima || !tiradora || !habilidad || !tiradora->PuedeUsarHabilidadPorNombre(nombre, -1)) {
        return;
    }
    const TValorHabilidad& robo = habilidad->roboMana;
    const float capacidad = static_cast<float>(tropaVictima->DarManaMaximo());
    const int32_t tipo = robo.absoluto ? kRoboAbsoluto : kRoboPorcentaje;
    // A percentage is taken of the victim's maximum, not of what it has left: 20 percent of 150 is
    // 30, and from a mana of 25 that leaves -5, stored as 0.
    const float cantidad = tipo == kRoboAbsoluto ? robo.valor : robo.valor * capacidad * 0.01f;
    const int64_t resto = int64_t{tropaVictima->DarMana()} - TruncarAEntero(cantidad);
    tropaVictima->PonerMana(resto <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(resto, INT32_MAX)));
}

void CComportamientoProyectil::Envenenar(CUnidad* victima) const {
    const TDefHabilidad* veneno = BuscarDefHabilidad(NombreInterno("VENENO"));
    if (veneno) {
        victima->PonerVeneno(TRegistroVeneno{0, veneno->tiempoDuracionEfecto,
                                             veneno->factorDanyoAdicional});
    }
}

void CComportamientoProyectil::AvisarCombateLocal(const CCivilizacion* a,
                                                  const CCivilizacion* b) const {
    CMundo* mundo = proyectil->DarMundo();
    const CCivilizacion* local = mundo ? mundo->DarCivilizacionLocal() : nullptr;
    // Either side may be null here, as a troop can be missing; the test on local keeps two nulls
    // from counting as a match.
    if (local && (a == local || b == local)) {
        mundo->DarEmisor().AvisarBatalla();
    }
}

void CComportamientoProyectil::MarcarImpacto() const {
    CUnidad* tirador = DarTirador();
    if (CComportamientoUnidad* suyo = tirador ? tirador->DarComportamiento() : nullptr) {
        suyo->PonerFlags(suyo->DarFlags() | FLAG_COMPORTAMIENTO_GOLPE_INICIADO);
    }
}

// An open gate (really open, whatever a player believes) lets the projectile through.
void CComportamientoProyectil::HerirEstructura(CEstructura* estructura) {
    if (!estructura) {
        return;
    }
    if (estructura->DarTipoEstructura() == kEstructuraPuerta &&
        static_cast<CPuerta*>(estructura)->EstaAbierta()) {
        return;
    }
    const TDefArma& arma = proyectil->DarArma();
    int32_t fuego = 0;
    const int32_t danyo = DanyoContraEnte(arma, estructura, &fuego);
    const TVector3& posicion = proyectil->DarPosicion();
    const bool destruida =
        estructura->RecibirDanyo(danyo, arma.tipologiaDanyo, CrearVector2D(posicion.x, posicion.z));
    estructura->SumarFuego(fuego);
    CTropa* tiradora = DarTropaTirador();
    AvisarCombateLocal(estructura->DarCivilizacion(), tiradora ? tiradora->DarCivilizacion() : nullptr);
    // Only a structure that this hit left standing, and that is occupied, takes the shooting troop
    // into its attackers.
    if (!destruida && estructura->DarOcupacion() && tiradora) {
        estructura->AnyadirAtacante(tiradora->DarHandle());
    }
    CUnidad* tirador = DarTirador();
    // The damage stands even when the shooting soldier is gone; only the marking and the warning
    // to the occupants need it.
    if (!tirador) {
        return;
    }
    MarcarImpacto();
    if (tirador->DarTropa()) {
        estructura->AvisarOcupantes(tirador->DarTropa()->DarHandle());
    }
}

void CComportamientoProyectil::HerirCasilla(CEnteCasilla* casilla) {
    int32_t fuego = 0;
    const int32_t danyo = DanyoContraEnte(proyectil->DarArma(), casilla, &fuego);
    casilla->Danyar(danyo, proyectil->DarArma().tipologiaDanyo);
    casilla->AnyadirFuego(fuego);
    casilla->Encender();
    MarcarImpacto();
}

// --- lookups ---

CEnte* CComportamientoProyectil::BuscarEnte(int32_t id) const {
    // An id of -1 means no entity. That id, a missing projectile and a missing world all give
    // null, so callers need a single test.
    CMundo* mundo = proyectil ? proyectil->DarMundo() : nullptr;
    return mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

CUnidad* CComportamientoProyectil::DarTirador() const {
    CEnte* ente = BuscarEnte(proyectil->DarIdUnidad());
    return ente && ente->DarTipo() == TIPO_UNIDAD ? ente->ComoUnidad() : nullptr;
}

// The troop has an id of its own in the projectile, so it can still be found after the shooting
// soldier is gone.
CTropa* CComportamientoProyectil::DarTropaTirador() const {
    CEnte* ente = BuscarEnte(proyectil->DarIdTropa());
    return ente ? ente->ComoTropa() : nullptr;
}

// --- save and load ---

int CComportamientoProyectil::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // The root's record lies nested between this class's block marks, followed by the hit list; a
    // load must read them in the same order. The first error ends the chain.
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CComportamiento::Serializar(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarHeridos(archivo);
    }
    if (resultado != 0) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        // The owner is a pointer and is not saved; the context must already hold the projectile
        // being loaded.
        proyectil = contexto->DarProyectil();
    }
    return SaltarBloqueArchivo(archivo);
}

// A count the bytes left cannot hold reads nothing.
int CComportamientoProyectil::SerializarHeridos(CArchivo* archivo) {
    int32_t cuenta = heridos.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = heridos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (archivo->SerializarBytes(&nodo->elemento, 4, 1) != 0) {
                return 1;
            }
        }
        return 0;
    }
    // The list is emptied before the count is judged, so a refused count leaves no old hits
    // behind. At four bytes an id, a count of 1000 with 12 bytes left is refused.
    heridos.Init();
    if (!CuentaLegible(archivo, cuenta, 4)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        int32_t id = -1;
        if (archivo->SerializarBytes(&id, 4, 1) != 0 || !heridos.Anyadir(id)) {
            return 1;
        }
    }
    return 0;
}
