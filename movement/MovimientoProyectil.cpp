#include "movement/MovimientoProyectil.h"

#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "defs/DefArma.h"
#include "defs/DefProyectil.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/Proyectil.h"
#include "orders/Aleatorio.h"
#include "structures/Puente.h"
#include "structures/Puerta.h"
#include "structures/Tejado.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaAlturas.h"
#include "world/Mundo.h"

namespace {

// A whole turn, written as the arc's scatter has always drawn it so that every peer draws alike.
constexpr float kVueltaDispersion = 6.283185f * 360.0f * 0.0027777778f;
// A straight flight goes on until its progress reaches this: a little past the weapon's range.
constexpr float kFinRecto = 1.1f;
// The straight flight climbs no step higher than this.
constexpr float kSubidaMaxima = 1.0f;
constexpr float kLongitudMinima = 0.000001f;
// A calculated apex stands this high over the ground at the midpoint.
constexpr float kAlturaSobreMedio = 1.0f;

TVector2D Plano(const TVector3& punto) { return CrearVector2D(punto.x, punto.z); }

// The logic map's cell word 0 under the point; 0 off the map.
uint32_t PalabraEn(const CMapaLogico& mapa, const TVector3& punto) {
    if (!mapa.EstaInicializado() || !mapa.ContienePunto(Plano(punto))) {
        return 0;
    }
    return mapa.DarPalabra(static_cast<int>(punto.x), static_cast<int>(punto.z), false);
}

void PasarCampos(CArchivo* archivo, int* resultado, std::initializer_list<void*> campos,
                 CContextoSerializacion* contexto) {
    for (void* campo : campos) {
        SerializarSiOk32(archivo, contexto, resultado, campo);
    }
}

void PasarVector(CArchivo* archivo, int* resultado, TVector3* vector) {
    SerializarFinitosSiOk(archivo, resultado, {&vector->x, &vector->y, &vector->z});
}

// The wall section of its own that a structure of the fortress at the point (a roof) carries
// there; null when none does.
const CMuralla* MurallaDeEstructuraEnPunto(const CMapaLogico& mapa, const TVector2D& punto) {
    const CFortaleza* fortaleza = mapa.DarFortalezaEnPunto(punto);
    if (!fortaleza) {
        return nullptr;
    }
    for (int i = 0; i < fortaleza->tejados.DarNumElementos(); i++) {
        const CEstructura* estructura = fortaleza->tejados[i];
        const CMuralla* muralla =
            estructura && estructura->DarCodigoClase() == kCodigoClaseTejado
                ? static_cast<const CTejado*>(estructura)->DarMurallaPuerta()
                : nullptr;
        if (muralla && muralla->ContienePunto(punto)) {
            return muralla;
        }
    }
    return nullptr;
}

}  // namespace

// --- the plain flight ---

int CMovimientoProyectil::InitVuelo(CProyectil* proyectil, float velocidad) {
    End();
    const int resultado = CMovimiento::Init();
    if (resultado != 0) {
        CMovimiento::End();
        return resultado;
    }
    pProyectil = proyectil;
    fVelocidadVuelo = velocidad;
    vInicio = vFin = vDireccion = TVector3{};
    fDispersion = fProgreso = fPaso = 0.0f;
    return 0;
}

void CMovimientoProyectil::Arrancar() {
    nEstado = MOVIMIENTO_AVANZANDO;
    fProgreso = fPaso;
}

int CMovimientoProyectil::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CMovimiento::Serializar(archivo, contexto);
    }
    SerializarFinitosSiOk(archivo, &resultado, {&fVelocidadVuelo});
    for (TVector3* vector : {&vInicio, &vFin, &vDireccion}) {
        PasarVector(archivo, &resultado, vector);
    }
    SerializarFinitosSiOk(archivo, &resultado, {&fDispersion, &fProgreso, &fPaso});
    if (resultado == 0 && !archivo->Escribiendo()) {
        pProyectil = contexto->DarProyectil();
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// --- the straight flight ---

int CMovimientoProyectilRecto::InitVuelo(CProyectil* proyectil, float velocidad) {
    const int resultado = CMovimientoProyectil::InitVuelo(proyectil, velocidad);
    nReservado = 0;
    return resultado;
}

void CMovimientoProyectilRecto::Apuntar(const TVector3& inicio, const TVector3& objetivo) {
    vInicio = inicio;
    vFin = objetivo;
    const TVector3 unidad = vFin.Restar(vInicio).Normalizado(kLongitudMinima);
    fPaso = fVelocidadVuelo / pProyectil->DarArma().rangoMax;
    vDireccion = unidad.Escalar(fVelocidadVuelo);
}

void CMovimientoProyectilRecto::ActualizarAvance() {
    const TVector3 desde = pProyectil->DarPosicion();
    const TVector3 hasta = desde.Sumar(vDireccion);
    const uint32_t palabraOrigen = PalabraEn(pProyectil->DarMundo()->DarMapa(), desde);
    const float sueloDesde = DarSuelo(desde, palabraOrigen);
    const float sueloHasta = DarSuelo(hasta, palabraOrigen);
    if (EstaBloqueado(desde, hasta, sueloHasta - sueloDesde)) {
        fProgreso = kFinRecto;
    } else {
        pProyectil->PonerPosicion(
            CrearVector3(hasta.x, sueloHasta + (desde.y - sueloDesde), hasta.z));
    }
    fProgreso += fPaso;
    if (fProgreso >= kFinRecto) {
        pProyectil->Impactar(true);
    }
}

// A standing structure, a climb of more than one unit or an impassable wall stops the shot; an
// open or broken gate lets it through.
bool CMovimientoProyectilRecto::EstaBloqueado(const TVector3& /*desde*/, const TVector3& hasta,
                                              float subida) const {
    const CMapaLogico& mapa = pProyectil->DarMundo()->DarMapa();
    const uint32_t palabra = PalabraEn(mapa, hasta);
    bool bloqueado = (palabra & FLAG_ESTRUCTURA) != 0 && (palabra & FLAG_ESTRUCTURA_PLANA) == 0;
    if (bloqueado && (palabra & FLAG_PUERTA) != 0) {
        const CPuerta* puerta = mapa.DarPuertaEnPunto(Plano(hasta));
        bloqueado = !(puerta && puerta->EstaAbierta());
    }
    return bloqueado || subida > kSubidaMaxima || (palabra & FLAG_MURALLA_IMPASABLE) != 0;
}

// A bridge's deck where the cell the shot flies from is a bridge cell and the bridge covers the
// point; else the height grid at the nearest grid point.
float CMovimientoProyectilRecto::DarSuelo(const TVector3& punto, uint32_t palabraOrigen) const {
    CMundo* mundo = pProyectil->DarMundo();
    if ((palabraOrigen & FLAG_PUENTE) != 0) {
        const CPuente* puente = mundo->DarMapa().DarPuenteEnPunto(Plano(punto));
        if (puente && puente->RectanguloContieneCasilla(static_cast<int>(punto.x),
                                                        static_cast<int>(punto.z))) {
            return puente->DarAltura(Plano(punto));
        }
    }
    return CMapaAlturas::DelMundo(mundo).DarAlturaMasCercana(Plano(punto));
}

int CMovimientoProyectilRecto::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CMovimientoProyectil::Serializar(archivo, contexto);
    }
    PasarCampos(archivo, &resultado, {&nReservado}, contexto);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// --- the arc ---

int CMovimientoProyectilParabolico::InitVuelo(CProyectil* proyectil, float velocidad,
                                               float factorAltura) {
    End();
    const int resultado = CMovimientoProyectil::InitVuelo(proyectil, velocidad);
    if (resultado != 0) {
        CMovimientoProyectil::End();
        return resultado;
    }
    fFactorAltura = factorAltura;
    nReservado = 0;
    fA = fB = fC = 0.0f;
    vMedio = TVector3{};
    return 0;
}

void CMovimientoProyectilParabolico::Apuntar(const TVector3& inicio, const TVector3& objetivo) {
    vInicio = inicio;
    vFin = (pProyectil->DarFlags() & PROYECTIL_APUNTADO) != 0 ? objetivo : Dispersar(objetivo);
    vDireccion = vFin.Restar(vInicio);
    const float longitud = vDireccion.Modulo();
    // An arc aimed at its own start ends at its next step.
    fPaso = longitud > 0.0f ? fVelocidadVuelo / longitud : 1.0f;
    vMedio.x = vInicio.x + vDireccion.x * 0.5f;
    vMedio.z = vInicio.z + vDireccion.z * 0.5f;
    const float apice = DarApice();
    vMedio.y = apice;
    fC = vInicio.y;
    fA = 2.0f * (vFin.y - 2.0f * apice + vInicio.y);
    fB = 2.0f * (apice - fA * 0.25f - vInicio.y);
}

// Two draws, the angle first, when the flight has a scatter radius.
TVector3 CMovimientoProyectilParabolico::Dispersar(const TVector3& objetivo) const {
    if (fDispersion == 0.0f) {
        return objetivo;
    }
    const float angulo = AleatorioReal(kVueltaDispersion);
    const float radio = AleatorioReal(fDispersion);
    return CrearVector3(objetivo.x + radio * std::cos(angulo), objetivo.y,
                        objetivo.z + radio * std::sin(angulo));
}

// Over the ground at the midpoint for a weapon that says so; else the horizontal half-length
// times the shooter's height factor, above the mean of the two ends.
float CMovimientoProyectilParabolico::DarApice() const {
    if ((pProyectil->DarArma().flags & FLAG_ARMA_CALCULAR_ALTURA) != 0) {
        const CMapaAlturas alturas = CMapaAlturas::DelMundo(pProyectil->DarMundo());
        return alturas.DarAlturaMasCercana(CrearVector2D(vMedio.x, vMedio.z)) +
               kAlturaSobreMedio;
    }
    const TVector3 mitad = vDireccion.Escalar(0.5f);
    return std::sqrt(mitad.x * mitad.x + mitad.z * mitad.z) * fFactorAltura + vInicio.y +
           mitad.y;
}

void CMovimientoProyectilParabolico::ActualizarAvance() {
    const float t = fProgreso;
    const TVector3 anterior = pProyectil->DarPosicion();
    const TVector3 nueva = CrearVector3(vInicio.x + t * vDireccion.x, DarAltura(t),
                                        vInicio.z + t * vDireccion.z);
    pProyectil->DarCuerpo().PonerVelocidad(nueva.Restar(anterior));
    pProyectil->PonerPosicion(nueva);
    fProgreso += fPaso;
    if (fProgreso < 1.0f) {
        if (ChocaConMuralla(nueva)) {
            nEstado = MOVIMIENTO_PARADO;
            pProyectil->PonerPosicion(anterior);
            pProyectil->ImpactarSuelo();
        }
        return;
    }
    TerminarArco();
}

void CMovimientoProyectilParabolico::TerminarArco() {
    pProyectil->PonerPosicion(vFin);
    const TDefProyectil* definicion = pProyectil->DarDefinicion();
    const int32_t accion = definicion ? definicion->accion : -1;
    if (accion == TIPO_ACCION_DANYAR) {
        pProyectil->Impactar(true);
    } else if (accion == TIPO_ACCION_ATRAPAR) {
        pProyectil->PonerFlags(pProyectil->DarFlags() | PROYECTIL_ATRAPADO);
        nEstado = MOVIMIENTO_PARADO;
    }
}

// Below the height a wall cell stands for: a structure's own section and a gate section count
// their whole height, a plain section half (a quarter for a projectile that skims low).
bool CMovimientoProyectilParabolico::ChocaConMuralla(const TVector3& punto) const {
    if ((pProyectil->DarFlags() & PROYECTIL_DESDE_MURALLA) != 0) {
        return false;
    }
    CMundo* mundo = pProyectil->DarMundo();
    const CMapaLogico& mapa = mundo->DarMapa();
    const TVector2D plano = Plano(punto);
    if (!mapa.EstaInicializado() || !mapa.ContienePunto(plano) ||
        mapa.DarTerreno(static_cast<int>(punto.x), static_cast<int>(punto.z)) != MURALLA) {
        return false;
    }
    float suelo = 0.0f;
    if (const CMuralla* propia = MurallaDeEstructuraEnPunto(mapa, plano)) {
        suelo = propia->alturaPaseo;
    } else if (const CMuralla* muralla = mapa.DarMurallaEnPunto(plano, false)) {
        const TDefProyectil* definicion = pProyectil->DarDefinicion();
        const bool rasante = definicion && (definicion->flags & FLAG_REDUCCION_SUELO) != 0;
        suelo = muralla->alturaPaseo * (rasante ? 0.25f : 0.5f);
    } else if (const CMuralla* puerta = mapa.DarMurallaEnPunto(plano, true)) {
        suelo = puerta->alturaPaseo;
    } else {
        suelo = mundo->DarAlturasTerreno().DarAltura(punto.x, punto.z);
    }
    return punto.y < suelo;
}

int CMovimientoProyectilParabolico::Serializar(CArchivo* archivo,
                                               CContextoSerializacion* contexto) {
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CMovimientoProyectil::Serializar(archivo, contexto);
    }
    PasarCampos(archivo, &resultado, {&nReservado}, contexto);
    SerializarFinitosSiOk(archivo, &resultado, {&fA, &fB, &fC, &fFactorAltura});
    PasarVector(archivo, &resultado, &vMedio);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

CMovimientoProyectil* CrearVuelo(int32_t tipo) {
    switch (tipo) {
    case TIPO_MOVIMIENTO_PROYECTIL_PARABOLICO:
        return new (std::nothrow) CMovimientoProyectilParabolico;
    case TIPO_MOVIMIENTO_PROYECTIL_RECTO: return new (std::nothrow) CMovimientoProyectilRecto;
    case TIPO_MOVIMIENTO_PROYECTIL: return new (std::nothrow) CMovimientoProyectil;
    default: return nullptr;
    }
}
