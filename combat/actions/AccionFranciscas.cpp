/*
 * Carries out an axe throw in one of two modes, fixed at the start by bMuralla. The inherited
 * approach brings the troop into position and then calls Lanzar every tick, where nPaso 1 throws
 * and 2 waits. Against a troop the soldiers' own behaviours hold the throw and the action waits
 * for them to let go of it. Against a wall the action creates the projectiles itself and keeps
 * their ids, which first tell when the axes have struck and then go to the map with the climbing
 * place.
 */
#include "combat/actions/AccionFranciscas.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefHabilidad.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/MovimientoProyectil.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Farther than this from the wall point the troop first goes to the spot this far before it.
constexpr float kLejosMuralla = 6.0f;
// Smaller than kLejosMuralla, so the spot always lies between the troop and the wall point and
// never behind the troop.
constexpr float kAntesMuralla = 5.0f;
// The axes: the first one's height, the step per soldier of the list, and how far beyond the
// section's face each lands.
constexpr float kAlturaPrimerHacha = -1.0f;
// From -1.0 the fifth place in the list gets -0.1 and the sixth 0.125.
constexpr float kPasoAlturaHacha = 0.225f;
constexpr float kHundimientoHacha = 0.3f;
// An axe is aimed at its point and kept by the world once it strikes.
constexpr uint32_t kOpcionesHacha = 0x401;

// Where the line from a to b crosses the segment; false when it does not.
bool Cruce(const TVector2D& a, const TVector2D& b, const CSegmentoMuralla& segmento,
           TVector2D* cruce, float* t) {
    // Solves a + t*r = p + u*s with cross products: t is the fraction along a-b, u the fraction
    // along the segment. With a (0,0), b (10,0) and a segment from (4,-1) to (4,1), the
    // denominator is 20, t is 0.4, u is 0.5 and the crossing is (4,0).
    const TVector2D& p = segmento.extremoA;
    const float rx = b.x - a.x;
    const float rz = b.z - a.z;
    const float sx = segmento.extremoB.x - p.x;
    const float sz = segmento.extremoB.z - p.z;
    const float denominador = rx * sz - rz * sx;
    // Parallel lines and a segment or line of no length give zero here, and the divisions below
    // need it excluded.
    if (denominador == 0.0f) {
        return false;
    }
    const float qx = p.x - a.x;
    const float qz = p.z - a.z;
    *t = (qx * sz - qz * sx) / denominador;
    const float u = (qx * rz - qz * rx) / denominador;
    // Both fractions must lie in 0 to 1, ends included. The crossing point is not written
    // otherwise, so the caller's default survives a miss.
    if (*t < 0.0f || *t > 1.0f || u < 0.0f || u > 1.0f) {
        return false;
    }
    *cruce = CrearVector2D(a.x + *t * rx, a.z + *t * rz);
    return true;
}

// A zero vector comes back as zero instead of being divided by its length; LanzarHachas then adds
// no offset to the front point.
TVector2D Unitario(float x, float z) {
    const float longitud = std::sqrt(x * x + z * z);
    return longitud > 0.0f ? CrearVector2D(x / longitud, z / longitud) : CrearVector2D(0.0f, 0.0f);
}

}  // namespace

// The base destructor runs its own End after this one, so the End chain has to stand being run
// more than once.
CAccionFranciscas::~CAccionFranciscas() { CAccionFranciscas::End(); }

int CAccionFranciscas::Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    const int resultado = IniciarContraTropa(tropa, objetivo, nombre);
    if (resultado != 0) {
        End();
        return resultado;
    }
    // The wall fields are cleared as well, because Lanzar chooses its mode by bMuralla and the
    // action may have been started on a wall before.
    lProyectiles.Vaciar();
    bMuralla = false;
    nIdMuralla = -1;
    vPuntoMuralla = CrearVector2D(0.0f, 0.0f);
    // Has to follow the inherited start, which writes ACCION_HABILIDAD here.
    nTipo = ACCION_FRANCISCAS;
    // The attack order is what makes the troop advance; AproximarTropa sends a move of its own
    // only while the behaviour holds no target.
    OrdenAtaqueObjetivo();
    return 0;
}

int CAccionFranciscas::IniciarMuralla(CTropa* tropa, int32_t idMuralla, const TVector2D& punto) {
    int resultado = IniciarEnPunto(tropa, punto, "FRANCISCAS");
    // The start has to come first, since it finds pDefHabilidad, from which the conditions are
    // read. Full mana is required because GastarManaPuntualTropa later charges a wall throw
    // against the maximum and not against the mana held.
    if (resultado == 0 &&
        (!tropa->CumpleCondiciones(pDefHabilidad->condiciones | FLAG_CONDICION_TROPA_COMPLETA) ||
         tropa->DarMana() != tropa->DarManaMaximo())) {
        resultado = 1;
    }
    if (resultado != 0) {
        End();
        return resultado;
    }
    lProyectiles.Vaciar();
    bMuralla = true;
    nIdMuralla = idMuralla;
    vPuntoMuralla = punto;
    nTipo = ACCION_FRANCISCAS;
    const TVector2D desde = tropa->DarPosicion2D();
    // Replaces the move to the wall point that the inherited start has just ordered. From (0,0) to
    // a point at (10,0) the troop is sent to (5,0). vPunto stays at the wall point, so the launch
    // distance is still measured to the wall.
    if (DistanciaPlano2(desde, punto) > kLejosMuralla * kLejosMuralla) {
        const TVector2D hacia = Unitario(punto.x - desde.x, punto.z - desde.z);
        const TVector2D antes =
            CrearVector2D(punto.x - kAntesMuralla * hacia.x, punto.z - kAntesMuralla * hacia.z);
        (void)OrdenarMover(tropa, antes, -1);
    }
    return 0;
}

void CAccionFranciscas::End() {
    if (bInicializada) {
        lProyectiles.Vaciar();
    }
    CAccionHabilidad::End();
}

bool CAccionFranciscas::Lanzar() {
    return bMuralla ? LanzarContraMuralla() : LanzarContraTropa();
}

bool CAccionFranciscas::LanzarContraTropa() {
    // Tested at both steps, so a current target that is lost or comes too near also ends the wait
    // for the throws.
    if (ObjetivoActualDemasiadoCerca()) {
        return true;
    }
    const CTropa* objetivo = DarObjetivo();
    if (nPaso != 1) {
        // Only as many soldiers are looked at as the target has units, from the head of the list:
        // 30 throwers against 20 wait for the first 20. With the target gone the count is 0 and
        // the action ends.
        int32_t k = objetivo ? objetivo->DarUnidades().DarNumElementos() : 0;
        for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo && k > 0;
             nodo = nodo->siguiente, k--) {
            if (TieneLanzamiento(nodo->elemento)) {
                return false;
            }
        }
        return true;
    }
    // Success moves nPaso to 2, so the throws are handed out once; a refusal ends the action.
    if (!EmpezarLanzamiento(objetivo)) {
        return true;
    }
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento && nodo->elemento->DarVida() > 0) {
            DarLanzamiento(nodo->elemento);
        }
    }
    return false;
}

// Looked up by id on each call, as the section may be gone by the time the axes have struck.
CMuralla* CAccionFranciscas::DarMuralla() const {
    const CMapaLogico* mapa = pTropa->DarMapa();
    return mapa ? mapa->BuscarMurallaPorId(nIdMuralla) : nullptr;
}

bool CAccionFranciscas::LanzarContraMuralla() {
    const CMuralla* muralla = DarMuralla();
    if (nPaso == 1) {
        const float alcance = fDistanciaLanzamiento * fDistanciaLanzamiento;
        // Measured again because the approach tested the distance on an earlier tick.
        if (DistanciaPlano2(pTropa->DarPosicion2D(), vPuntoMuralla) <= alcance) {
            PonerEnCurso();
            (void)pTropa->DarControl().Parar();
            // Without the section the mana is still spent; the list stays empty, so the next tick
            // ends the wait at once and no climbing place is set.
            if (muralla) {
                LanzarHachas(muralla);
            }
            GastarManaPuntualTropa();
            nPaso = 2;
        }
        return false;
    }
    if (!HachasClavadas()) {
        return false;
    }
    if (muralla) {
        ColocarEscala(muralla);
    }
    return true;
}

void CAccionFranciscas::LanzarHachas(const CMuralla* muralla) {
    CMundo* mundo = pTropa->DarMundo();
    const TDefArma* arma = ArmaHabilidad();
    const TVector2D frente = muralla->DarPuntoFrente(vPuntoMuralla);
    const TVector2D tropa = pTropa->DarPosicion2D();
    // The front point stands in when no segment crosses the line to the troop. Otherwise the first
    // crossing in list order is taken.
    TVector2D cruce = frente;
    float t = 0.0f;
    for (int32_t i = 0; i < muralla->segmentos.DarNumElementos(); i++) {
        const CSegmentoMuralla* segmento = muralla->segmentos[i];
        if (segmento && Cruce(frente, tropa, *segmento, &cruce, &t)) {
            break;
        }
    }
    // Points from the front point towards the troop. With the front at (0,0) and the crossing at
    // (1,0), the axes land at (1.3,0).
    const TVector2D fuera = Unitario(cruce.x - frente.x, cruce.z - frente.z);
    const TVector2D clavada = CrearVector2D(cruce.x + kHundimientoHacha * fuera.x,
                                            cruce.z + kHundimientoHacha * fuera.z);
    float altura = kAlturaPrimerHacha;
    // The height also rises for soldiers that are skipped, so a dead one leaves a gap in the
    // stack.
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente, altura += kPasoAlturaHacha) {
        CUnidad* unidad = nodo->elemento;
        if (!unidad || unidad->DarVida() <= 0 || !mundo || !arma) {
            continue;
        }
        const TVector2D desde = unidad->DarPosicion2D();
        const float rumbo = std::atan2(frente.z - desde.z, frente.x - desde.x);
        // The axe's height runs from its start at the section to the troop's ground.
        const float y = altura + t * (pTropa->DarPosicion3D().y - altura);
        if (CCuerpoUnidad* cuerpo = unidad->DarCuerpo()) {
            cuerpo->Disparar();
        }
        auto* hacha = new (std::nothrow) CProyectil;
        // Until AnyadirProyectil the axe belongs to this function, so a failed start deletes it
        // here; deleting null does nothing, which covers a failed allocation.
        if (!hacha || hacha->InitContraPunto(unidad, arma, CrearVector3(clavada.x, y, clavada.z),
                                             unidad->DarPosicion3D(), rumbo, mundo,
                                             kOpcionesHacha) != 0) {
            delete hacha;
            continue;
        }
        hacha->PonerHabilidad(pDefHabilidad->nombre);
        hacha->Soltar();
        if (CMovimientoProyectil* vuelo = hacha->DarVuelo()) {
            vuelo->Actualizar();
        }
        mundo->AnyadirProyectil(hacha);
        unidad->PonerAngulo(rumbo);
        unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_EN_PUESTO);
        (void)lProyectiles.Anyadir(hacha->DarId());
    }
}

// An axe that the world's index no longer finds counts as struck, so a removed one cannot hold the
// action back. An empty list gives true.
bool CAccionFranciscas::HachasClavadas() const {
    CMundo* mundo = pTropa->DarMundo();
    for (auto* nodo = lProyectiles.DarCabeza(); nodo && mundo; nodo = nodo->siguiente) {
        const CProyectil* hacha = mundo->DarIndiceProyectiles().Buscar(nodo->elemento);
        if (hacha && (hacha->DarFlags() & PROYECTIL_IMPACTADO) == 0) {
            return false;
        }
    }
    return true;
}

// The map is used unchecked because DarMuralla found the section through it. The index stays -1
// when the section's fortress is not in the map's list.
void CAccionFranciscas::ColocarEscala(const CMuralla* muralla) {
    CMapaLogico* mapa = pTropa->DarMapa();
    const CVectorDinamico<CFortaleza*>& fortalezas = mapa->DarFortalezas();
    int indice = -1;
    for (int i = 0; i < fortalezas.DarNumElementos() && indice == -1; i++) {
        indice = fortalezas[i] == muralla->fortaleza ? i : -1;
    }
    const TVector2D frente = muralla->DarPuntoFrente(vPuntoMuralla);
    const float f = muralla->orientacion;
    // Steps back against the orientation: with f at 0 and the front at (20,5) the place is
    // (16.6,5).
    const TVector2D punto = CrearVector2D(frente.x - kRetrocesoEscalaFranciscas * std::cos(f),
                                          frente.z - kRetrocesoEscalaFranciscas * std::sin(f));
    (void)mapa->ColocarEscala(indice, punto, nIdMuralla, f, &lProyectiles);
}

void CAccionFranciscas::GastarManaPuntualTropa() {
    if (pTropa->HabilidadesGratis()) {
        return;
    }
    if (!bMuralla) {
        CAccionHabilidad::GastarManaPuntualTropa();
        return;
    }
    // The cost is worked out and taken from the maximum, whatever mana is left by now: a maximum
    // of 100 and a cost of 30 leave 70. A cost above the maximum leaves 0.
    const int32_t maximo = pTropa->DarManaMaximo();
    const int32_t coste =
        pDefHabilidad->gastoManaPuntualTropa.Calcular(static_cast<float>(maximo));
    pTropa->PonerMana(std::max(0, maximo - coste));
}

int CAccionFranciscas::SerializarLista(CArchivo* archivo) {
    int32_t cuenta = lProyectiles.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = lProyectiles.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (archivo->SerializarEntero32(&nodo->elemento) != 0) {
                return 1;
            }
        }
        return 0;
    }
    lProyectiles.Vaciar();
    // Each id takes 4 bytes; the count is checked against the archive before the loop trusts it.
    if (!CuentaLegible(archivo, cuenta, 4)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        int32_t id = -1;
        if (archivo->SerializarEntero32(&id) != 0 || !lProyectiles.Anyadir(id)) {
            return 1;
        }
    }
    return 0;
}

int CAccionFranciscas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarHabilidad(archivo, contexto, [this](CArchivo* a, int* resultado) {
        // The order of these fields is the saved layout. The list is skipped once a field has
        // failed, which keeps that first error.
        SerializarCampoBool(a, resultado, &bMuralla);
        SerializarCampo32(a, resultado, &nIdMuralla);
        SerializarCampoPunto(a, resultado, &vPuntoMuralla);
        if (*resultado == 0) {
            *resultado = SerializarLista(a);
        }
    });
}
