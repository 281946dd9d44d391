/*
 * Chooses mounted loading and shooting animations by the side on which the target lies. Cargar
 * stores a sector, and both Carga and Tiro read it later, so a shot keeps the sector of the last
 * load request even if the target has moved since. The troop's movement and the rider's gait then
 * pick the table column. RetieneAndar protects gestures already playing from walk requests, and
 * the two end checks start pending gestures and finish the current ones.
 */
#include "movement/bodies/CuerpoCaballeriaPartha.h"

#include <algorithm>
#include <cmath>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/ComportamientoUnidad.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"
#include "world/TablaEntes.h"

namespace {

// The limits of the sectors, in radians, as single-precision constants.
constexpr float kLimiteDelante = 0.785398f;
// About 135 degrees, with the front limit at 45: front and back each span 90 degrees, as does each
// side.
constexpr float kLimiteAtras = 2.356194f;

// The shots and loads by sector: moving and running, moving, standing.
constexpr int32_t kTiros[4][3] = {{106, 95, 102}, {107, 98, 103}, {108, 100, 104}, {109, 101, 105}};
constexpr int32_t kCargas[4][3] = {{79, 68, 75}, {80, 72, 76}, {81, 73, 77}, {82, 74, 78}};

// The loads and shots during which an engaged rider keeps its walk back.
constexpr int32_t kCargasEnMarcha[] = {68, 72, 73, 74, 79, 80, 81, 82};
// These are the first two columns of kTiros, as kCargasEnMarcha is of kCargas. A number changed in
// a table must change here too, or RetieneAndar no longer recognises it.
constexpr int32_t kTirosEnMarcha[] = {95, 98, 100, 101, 106, 107, 108, 109};

template <size_t N>
bool Contiene(const int32_t (&lista)[N], int32_t valor) {
    return std::find(std::begin(lista), std::end(lista), valor) != std::end(lista);
}

float AnguloPi(float angulo) {
    NormalizarAnguloPi(&angulo);
    return angulo;
}

}  // namespace

int32_t SectorDeDisparo(float a, float h) {
    // The difference is normalised again because it can leave the half-turn range: 3.0 minus -3.0
    // gives 6.0, which wraps to about -0.28 and counts as front instead of back.
    const float e = AnguloPi(AnguloPi(a) - AnguloPi(h));
    if (std::fabs(e) <= kLimiteDelante) {
        return SECTOR_DELANTE;
    }
    // Both side tests are strict, so exactly 2.356194 falls through to the back. An e of 1.0 is
    // left, -1.0 right and 3.0 back.
    if (e > kLimiteDelante && e < kLimiteAtras) {
        return SECTOR_IZQ;
    }
    if (e > -kLimiteAtras && e < -kLimiteDelante) {
        return SECTOR_DCHA;
    }
    return SECTOR_ATRAS;
}

int CCuerpoCaballeriaPartha::Init(const char* motor, CUnidad* nuevaUnidad,
                                  const TVector3& posicion, float angulo,
                                  IEscenarioVisual* escenario, bool llevado) {
    const int resultado =
        CCuerpoUnidad::Init(motor, nuevaUnidad, posicion, angulo, escenario, llevado);
    if (resultado == 0) {
        sector = SECTOR_DELANTE;
    }
    return resultado;
}

int CCuerpoCaballeriaPartha::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return EnBloque(archivo, contexto, [&] {
        // The base data comes before the sector in the archive, and a base error returns at once
        // with the sector untouched.
        const int resultado = CCuerpoUnidad::Serializar(archivo, contexto);
        return resultado != 0 ? resultado : archivo->SerializarEntero32(&sector);
    });
}

bool CCuerpoCaballeriaPartha::DisparoParthoActivo() const {
    const CTropa* tropa = DarUnidad() ? DarUnidad()->DarTropa() : nullptr;
    return tropa && tropa->TieneHabilidadActiva(NombreInterno("DISPARO_PARTHO"));
}

bool CCuerpoCaballeriaPartha::Moviendo() const {
    const CTropa* tropa = DarUnidad() ? DarUnidad()->DarTropa() : nullptr;
    return tropa && tropa->DarControl().DarEstado() == ESTADO_MOVER;
}

void CCuerpoCaballeriaPartha::PonerReposo() {
    if (!RefusaCicloDesenfundando(ESTADO_CUERPO_REPOSO)) {
        Ciclo(ESTADO_CUERPO_REPOSO,
              {TPatronAnimacion::reposo, ANIM_REPOSO, {.aleatorio = true, .mezclar = true}});
    }
}

bool CCuerpoCaballeriaPartha::RetieneAndar() const {
    // Only an engaged rider can hold back a walk request; otherwise the walk may replace a load or
    // a shot.
    if (!Trabado()) {
        return false;
    }
    const int32_t actual = DarAnimacionActual();
    // A load must match both state and animation, while a shot is recognised by its animation
    // number alone.
    return estado == ESTADO_CUERPO_FRENAR || RefusaCicloDesenfundando(ESTADO_CUERPO_ANDAR) ||
           (estado == ESTADO_CUERPO_CARGAR && Contiene(kCargasEnMarcha, actual)) ||
           Contiene(kTirosEnMarcha, actual);
}

void CCuerpoCaballeriaPartha::PonerAndar() {
    if (estado != ESTADO_CUERPO_MORIR && !RetieneAndar()) {
        AndarMontado();
    }
}

void CCuerpoCaballeriaPartha::CambiarArma(int32_t nuevo) {
    if (estado == ESTADO_CUERPO_MORIR || estado == nuevo || estadoPendiente == nuevo) {
        return;
    }
    const int32_t anterior = estado;
    PrepararEstado(nuevo);
    const int32_t animacion =
        anterior == ESTADO_CUERPO_ANDAR ? ANIM_ANDAR_DESENFUNDANDO : ANIM_REPOSO_DESENFUNDANDO;
    Iniciar({nuevo == ESTADO_CUERPO_DESENFUNDAR ? TPatronAnimacion::unaVez
                                                : TPatronAnimacion::unaVezAtras,
             animacion});
    EsperarFinAnimacion();
    // The earlier state is kept as pending while the weapon moves. A walking rider asked to draw
    // plays ANIM_ANDAR_DESENFUNDANDO forwards, with estado at ESTADO_CUERPO_DESENFUNDAR and
    // estadoPendiente at ESTADO_CUERPO_ANDAR.
    estadoPendiente = anterior;
    estado = nuevo;
}

void CCuerpoCaballeriaPartha::Cargar() {
    if (estado == ESTADO_CUERPO_MORIR || estado == ESTADO_CUERPO_DISPARO_UNICO ||
        estadoPendiente == ESTADO_CUERPO_DISPARO_UNICO) {
        return;
    }
    PedirGesto(ESTADO_CUERPO_CARGAR);
    ElegirSector();
}

void CCuerpoCaballeriaPartha::ElegirSector() {
    // Front is the fallback for every early return below: no target, a dead one, or the ability
    // not active.
    sector = SECTOR_DELANTE;
    const CUnidad* unidad = DarUnidad();
    const CComportamientoUnidad* comportamiento = DarComportamiento();
    const CMundo* mundo = unidad ? unidad->DarMundo() : nullptr;
    if (!comportamiento || !mundo || comportamiento->DarIdObjetivo() == -1) {
        return;
    }
    CEnte* ente = mundo->DarTablaEntes().BuscarHandle(comportamiento->DarIdObjetivo());
    const CUnidad* objetivo = ente ? ente->ComoUnidad() : nullptr;
    if (!objetivo || objetivo->DarVida() <= 0 || !DisparoParthoActivo()) {
        return;
    }
    const TVector3& desde = unidad->DarPosicion3D();
    const TVector3& hacia = objetivo->DarPosicion3D();
    // The bearing is taken on the x-z plane. A target 10 further along z with equal x gives
    // atan2(10, 0), about 1.57; with a previous angle of 0 that is the left sector.
    sector = SectorDeDisparo(std::atan2(hacia.z - desde.z, hacia.x - desde.x), DarAnguloAnterior());
}

// Columns of the tables: moving and running, moving, standing.
TGesto CCuerpoCaballeriaPartha::Tiro(bool pedido) const {
    // The sector can come from an archive, so it is clamped before indexing the four rows.
    const int32_t s = std::clamp(sector, 0, 3);
    int32_t columna = 2;
    if (Moviendo()) {
        // A pending attack on the move uses plain ANIM_DISPARAR instead of the table. With sector
        // 1 and pedido false, running gives 107, moving 98 and standing 103.
        columna = pedido ? -1 : (Corre() ? 0 : 1);
    }
    return {TPatronAnimacion::unaVez, columna < 0 ? ANIM_DISPARAR : kTiros[s][columna]};
}

TGesto CCuerpoCaballeriaPartha::Carga() const {
    const int32_t s = std::clamp(sector, 0, 3);
    const int32_t columna = Moviendo() ? (Corre() ? 0 : 1) : 2;
    return {TPatronAnimacion::unaVez, kCargas[s][columna]};
}

void CCuerpoCaballeriaPartha::Disparar() {
    Inmediato(ESTADO_CUERPO_ATACAR, Tiro(false));
}

bool CCuerpoCaballeriaPartha::ComprobarFinEspera() {
    return TrasFinEspera([&] {
        if (estadoPendiente == ESTADO_CUERPO_ATACAR) {
            if (!AtacarCuerpoACuerpo()) {
                IniciarPendiente(Tiro(true));
            }
        } else if (estadoPendiente == ESTADO_CUERPO_CARGAR) {
            IniciarPendiente(Carga());
        } else {
            (void)IniciarFrenado();
        }
    });
}

bool CCuerpoCaballeriaPartha::ComprobarFinAnimacion() {
    return TrasFinAnimacion([&] {
        if (estado == ESTADO_CUERPO_REPOSO || estado == ESTADO_CUERPO_ANDAR) {
            // The cycle loops again only if the pending state is the one just played; the pending
            // state is cleared either way, and the finishing calls below are skipped.
            if (estadoPendiente == estado) {
                PonerBucle();
            }
            estadoPendiente = ESTADO_CUERPO_NINGUNO;
            return;
        }
        (void)(TerminarEnfundado() || TerminarDesenfundado({}, {}) || TerminarDisparo() ||
               TerminarMuerte() || TerminarFrenado());
    });
}
