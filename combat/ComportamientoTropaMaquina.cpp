// The troop attack behaviour of a machine troop (a catapult or a mobile ballista with its crew):
// moving into position and facing the target in the attack formation, the aim point of the
// prepared projectile, its release into the world, the grapeshot and the projectile's weapon.
#include <cmath>
#include <new>

#include "base/Geometria.h"
#include "base/Mensajes.h"
#include "base/Texto.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "movement/MovimientoProyectil.h"
#include "movement/MovimientoTropa.h"
#include "movement/Proyectil.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Kept as the machine computes them: 2π, and the degree step 1/360 as stored.
constexpr float kDosPiMaquina = 6.283185f;
constexpr float kFraccionGrado = 0.0027777778f;
// ApuntarMaquina turns these three degrees into about 0.0524 radians.
constexpr float kToleranciaApunteGrados = 3.0f;
// The aim radius of a weapon without an area.
constexpr float kRadioApunteMinimo2 = 0.5f;
// Grapeshot: extra projectiles, their scatter around the aim point and their change of speed.
constexpr int kProyectilesMetralla = 10;
// DisparoMetralla subtracts 1, half of this value, to centre the scatter on the aim point; the two
// must change together.
constexpr float kDispersionMetralla = 2.0f;
constexpr float kCambioVelocidadMetralla = 0.4f;
constexpr uint32_t kOpcionesMetralla = 1;
constexpr const char* kHabilidadMetralla = NombreInterno("DISPARO_METRALLA");

// Height is left out, and the result is squared, so callers compare it with squared radii and
// ranges.
float Distancia2(const TVector3& a, const TVector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool FormacionDeAtaque(const CDefFormacion* formacion) {
    return formacion && (formacion->flags & FLAG_ATAQUE) != 0;
}

// The soldier of the troop with the most comrades within r² of it; the first of equals.
CUnidad* UnidadMasArropada(const CTropa* tropa, float radio2) {
    // Starting at -1 lets a soldier with no comrades nearby win too, so null comes back only for
    // an empty troop. With counts of 2, 3 and 3 the second soldier is chosen.
    CUnidad* mejor = nullptr;
    int mejorCuenta = -1;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        int cuenta = 0;
        for (auto* otro = tropa->DarUnidades().DarCabeza(); otro; otro = otro->siguiente) {
            if (otro != nodo && Distancia2(nodo->elemento->DarPosicion3D(),
                                           otro->elemento->DarPosicion3D()) < radio2) {
                cuenta++;
            }
        }
        if (cuenta > mejorCuenta) {
            mejorCuenta = cuenta;
            mejor = nodo->elemento;
        }
    }
    return mejor;
}

// Placed at its launch point, flying and released, one flight step made, filed with the world.
void Lanzar(CProyectil* proyectil, CMundo* mundo) {
    proyectil->ColocarEnLanzamiento();
    proyectil->DarCuerpo().Volar(false);
    proyectil->Soltar();
    // The first flight step is made before the world receives the projectile; one without a flight
    // is filed all the same.
    if (proyectil->DarVuelo()) {
        proyectil->DarVuelo()->Actualizar();
    }
    mundo->AnyadirProyectil(proyectil);
}

}  // namespace

void CComportamientoTropa::AvisarSinFormacionAtaque() const {
    CMundo* mundo = tropa->DarMundo();
    // PrimerAviso, asked for the unit's definition, gates the message, since ApuntarMaquina can
    // arrive here over and over.
    if (mundo && mundo->PrimerAviso(tropa->DarDefUnidad())) {
        MostrarMensaje("No hay formaci\xF3n de ataque definida", "Error", kMensajeAviso);
    }
}

// --- moving into position ---

void CComportamientoTropa::ApuntarMaquina(CEnte* objetivo) {
    if (!tropa || !objetivo || !tropa->DarUnidadEspecial(UNIDAD_MAQUINA)) {
        return;
    }
    CTropa* otra = objetivo->ComoTropa();
    CEstructura* estructura = objetivo->ComoEstructura();
    if (otra) {
        AproximarATropa(otra);
    } else if (estructura) {
        AcercarseAEstructura(estructura);
    }
    const TDefArma* arma = tropa->DarArma();
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    // A troop without movement counts as standing still.
    const bool quieta = !tropa->DarMovimiento() || tropa->DarMovimiento()->DarEstado() == 0;
    // In place means in reach, at rest, armed, not too close and with the target visible. For a
    // minimum range of 10, a target 9 units away gives 81 against 100, and the machine is not in
    // place.
    const bool enPuesto =
        (flags & FLAG_COMPORTAMIENTO_AL_ALCANCE) != 0 && quieta && arma &&
        Distancia2(objetivo->DarPosicion3D(), tropa->DarPosicion3D()) >= arma->rangoMin * arma->rangoMin &&
        objetivo->EsVisiblePara(jugador);
    if (!enPuesto) {
        // Only a troop still in an attack formation is sent back to its standard one, so the order
        // is not repeated while it travels.
        if (FormacionDeAtaque(tropa->DarFormacion()) && tropa->DarDefUnidad()) {
            tropa->DarControl().PonerFormacion(tropa->DarDefUnidad()->formacionEstandar, false);
            tropa->DarControl().Formar(false);
        }
        // Clearing the flag makes the crew form up again on the next arrival, even if the
        // formation is already the right one.
        flags &= ~FLAG_COMPORTAMIENTO_TRIPULACION_LISTA;
        return;
    }
    // A target troop without soldiers, or a structure whose life as this player sees it is below
    // 1, ends the attack.
    if ((otra && otra->DarUnidades().DarNumElementos() == 0) ||
        (estructura && estructura->DarVidaVista(jugador) < 1)) {
        DejarDeAtacar(true);
        return;
    }
    // Moving into position needs no projectile, but turning does, as the direction comes from its
    // aim point.
    if (!proyectilPreparado) {
        return;
    }
    // A point already fixed on the projectile is kept; only a projectile without one is aimed
    // here.
    if ((proyectilPreparado->DarFlags() & PROYECTIL_PUNTO_OBJETIVO) == 0) {
        ApuntarProyectil();
    }
    const TVector3& punto = proyectilPreparado->DarPuntoObjetivo();
    float angulo = std::atan2(punto.z - tropa->DarPosicion3D().z, punto.x - tropa->DarPosicion3D().x);
    NormalizarAngulo2Pi(&angulo);
    // The two angles are compared as they stand, without wrapping.
    if (std::fabs(tropa->DarAngulo() - angulo) > kDosPiMaquina * kToleranciaApunteGrados * kFraccionGrado) {
        // Beyond the tolerance the troop only turns; forming up and attacking wait for a later
        // call that finds it aligned.
        tropa->DarControl().GirarHacia(angulo);
        return;
    }
    // The formation change waits until the control is idle, so it does not cut into a turn or
    // another order.
    if (tropa->DarControl().DarEstado() != ESTADO_QUIETO) {
        return;
    }
    CDefFormacion* ataque = const_cast<TDefUnidad*>(tropa->DarDefUnidad())->BuscarFormacionConFlags(FLAG_ATAQUE);
    if (!ataque) {
        AvisarSinFormacionAtaque();
    } else if (ataque != tropa->DarFormacion() || (flags & FLAG_COMPORTAMIENTO_TRIPULACION_LISTA) == 0) {
        // Also ordered when the formation is right but the crew is not flagged ready. This method
        // never sets that flag, so the order repeats until it is set elsewhere.
        tropa->DarControl().PonerFormacion(ataque, false);
        tropa->DarControl().Formar(false);
    }
    // Reached even when no attack formation is defined: the warning does not keep the machine from
    // attacking.
    flags |= FLAG_COMPORTAMIENTO_ATACANDO;
}

// --- the aim point ---

CEnte* CComportamientoTropa::ApuntarProyectil() {
    if (!proyectilPreparado || !tropa || !tropa->DarUnidadEspecial(UNIDAD_MAQUINA)) {
        return nullptr;
    }
    CEnte* objetivo = ElegirObjetivoActual();
    if (!objetivo) {
        return nullptr;
    }
    CEnte* apunte = objetivo;
    // Against a troop the aim goes to its machine first, else to the soldier in the thickest
    // group, where an area weapon catches the most. A troop in tortoise formation, like a
    // structure, is aimed at as a whole.
    if (CTropa* otra = objetivo->ComoTropa()) {
        CUnidad* maquina = otra->DarUnidadEspecial(UNIDAD_MAQUINA);
        if (maquina) {
            apunte = maquina;
        } else if (!otra->DarFormacion() || !otra->DarFormacion()->tortuga) {
            const float radio = proyectilPreparado->DarArma().radioArea;
            // A radius of 3 gives 9. A weapon without an area uses 0.5, already squared, which is
            // about 0.7 units.
            const float radio2 = radio * radio != 0.0f ? radio * radio : kRadioApunteMinimo2;
            CUnidad* arropada = UnidadMasArropada(otra, radio2);
            apunte = arropada ? static_cast<CEnte*>(arropada) : otra;
        }
    }
    proyectilPreparado->PonerPuntoObjetivo(apunte->DarPosicion3D());
    return apunte;
}

// --- the release ---

void CComportamientoTropa::LanzarProyectilPreparado() {
    CProyectil* proyectil = proyectilPreparado;
    CMundo* mundo = tropa ? tropa->DarMundo() : nullptr;
    if (!proyectil || !mundo) {
        return;
    }
    CEnte* apunte = nullptr;
    // A projectile that already has a target or a fixed point is not aimed again.
    if (proyectil->DarIdObjetivo() != -1 || (proyectil->DarFlags() & PROYECTIL_PUNTO_OBJETIVO) != 0) {
        apunte = BuscarEnte(proyectil->DarIdObjetivo());
    } else {
        apunte = ApuntarProyectil();
    }
    CUnidad* unidad = apunte ? apunte->ComoUnidad() : nullptr;
    // Set or cleared at each release, so the flag always speaks of the latest shot.
    if (unidad && unidad->EsMaquina()) {
        flags |= FLAG_COMPORTAMIENTO_OBJETIVO_MAQUINA;
    } else {
        flags &= ~FLAG_COMPORTAMIENTO_OBJETIVO_MAQUINA;
    }
    // The launch is recalculated when there is no aim entity, or when it is a structure or a
    // living soldier. A dead soldier or a whole troop leaves the launch as it was prepared.
    if (tropa->DarArma() &&
        (!apunte || apunte->ComoEstructura() || (unidad && (unidad->DarFlags() & FLAG_UNIDAD_MUERTA) == 0))) {
        proyectil->ActualizarLanzamiento();
    }
    // The world owns the projectile from here on.
    proyectilPreparado = nullptr;
    Lanzar(proyectil, mundo);
    // The local pointer still serves here, after the member has been cleared, because grapeshot is
    // built from the projectile just released.
    if (tropa->TieneHabilidadActiva(kHabilidadMetralla)) {
        DisparoMetralla(proyectil);
    }
}

// Each extra projectile that starts draws its x offset, its z offset, then its change of speed.
void CComportamientoTropa::DisparoMetralla(CProyectil* disparado) {
    CMundo* mundo = tropa ? tropa->DarMundo() : nullptr;
    CEnte* ente = mundo ? BuscarEnte(disparado->DarIdUnidad()) : nullptr;
    CUnidad* tirador = ente && ente->DarTipo() == TIPO_UNIDAD ? ente->ComoUnidad() : nullptr;
    const TDefArma* metralla =
        tropa && tropa->DarDefUnidad() ? BuscarDefArma(tropa->DarDefUnidad()->tipo, kHabilidadMetralla) : nullptr;
    // If the shooter is gone or the unit has no such weapon, the shot stays an ordinary one.
    if (!metralla || !tirador) {
        return;
    }
    // Bonuses are applied to a copy, so the shared weapon definition keeps its values.
    TDefArma conBonos = *metralla;
    tropa->AplicarBonificacionesArma(&conBonos);
    // The extra projectiles get a weapon with only its ammunition filled in; the grapeshot weapon
    // with bonuses goes to the projectile already fired.
    TDefArma sinDanyo;
    CopiarTexto(sinDanyo.municion, metralla->municion);
    disparado->PonerArma(&conBonos);
    disparado->PonerFlags(disparado->DarFlags() | PROYECTIL_OCULTO);
    // Must follow the flag change, so that hiding the fired projectile takes effect.
    disparado->ActualizarVisibilidad();
    for (int i = 0; i < kProyectilesMetralla; ++i) {
        auto* extra = new (std::nothrow) CProyectil;
        // A failed allocation costs one extra projectile, not the rest of the burst.
        if (!extra) {
            continue;
        }
        if (extra->Init(tirador, &sinDanyo, tirador->DarPosicion3D(), tirador->DarAngulo(), mundo,
                        kOpcionesMetralla) != 0) {
            // Not yet handed to the world, so it still belongs to this method and is freed here.
            delete extra;
            continue;
        }
        // A fresh copy for each extra: offsets do not add up from one to the next.
        TVector3 punto = disparado->DarPuntoObjetivo();
        punto.x += AleatorioReal(kDispersionMetralla) - 1.0f;
        punto.z += AleatorioReal(kDispersionMetralla) - 1.0f;
        extra->PonerPuntoObjetivo(punto);
        if (CMovimientoProyectil* vuelo = extra->DarVuelo()) {
            // Subtracting half the span centres the change: a draw of 0 slows the projectile by
            // 0.2, a draw of 0.4 speeds it up by 0.2.
            vuelo->PonerVelocidadVuelo(vuelo->DarVelocidadVuelo() + AleatorioReal(kCambioVelocidadMetralla) -
                                       kCambioVelocidadMetralla * 0.5f);
        }
        // Comes after the point and the speed are set, so the launch is worked out from both.
        extra->ActualizarLanzamiento();
        Lanzar(extra, mundo);
    }
}

// --- the projectile's weapon ---

void CComportamientoTropa::ActualizarArmaProyectil() {
    if (!proyectilPreparado || !tropa) {
        return;
    }
    TDefArma arma;
    tropa->ElegirArma(&arma, -1);
    // The weapon is replaced only when its state text differs, ignoring case. A change in other
    // values alone leaves the prepared projectile with the weapon it has.
    if (CompararSinMayusculas(arma.estado, proyectilPreparado->DarArma().estado) != 0) {
        proyectilPreparado->PonerArma(&arma);
    }
}
