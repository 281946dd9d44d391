#include "structures/ComprobacionFuegoAliado.h"

#include <cmath>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "defs/DefArma.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// A charge's way reaches this far past its target.
constexpr float kAlcanceTrasObjetivo = 2.0f;
constexpr float kLongitudMinima = 0.000001f;

float Cuadrado(float valor) { return valor * valor; }

// The troops whose position lies strictly inside the circle; the map's search returns whole
// sectors.
template <class F>
void RecorrerTropasEnCirculo(const CTropa* tropa, const TVector2D& centro, float radio,
                             F visitar) {
    CMundo* mundo = tropa->DarMundo();
    if (!mundo) {
        return;
    }
    CListaEntes cercanas;
    mundo->DarMapa().BuscarTropasEnRadio(centro, &cercanas, radio);
    for (CIteradorLista<CEnte*> it(&cercanas); !it.Terminado(); it.Siguiente()) {
        const CTropa* otra = it.DarElemento()->ComoTropa();
        if (otra && Cuadrado(radio) > DistanciaPlano2(otra->DarPosicion2D(), centro)) {
            visitar(otra);
        }
    }
}

}  // namespace

int CComprobacionFuegoAliado::Init(CTropa* nuevaTropa, int32_t nuevoLimite) {
    activa = 1;
    tropa = nuevaTropa;
    limite = nuevoLimite;
    modo = -1;
    valor = 0.0f;
    return 0;
}

// The weapon the troop would fight with when it has no target; an area weapon keeps its radius,
// a charge its distance, any other its earlier value.
void CComprobacionFuegoAliado::Actualizar() {
    if (!tropa) {
        return;
    }
    TDefArma arma;
    tropa->ElegirArma(&arma, -1);
    modo = arma.tipoDanyo;
    if (modo == DANYO_AREA) {
        valor = arma.radioArea;
    } else if (modo == DANYO_MOVIMIENTO) {
        valor = arma.distanciaEmbestida;
    }
}

bool CComprobacionFuegoAliado::Evaluar(const CTropa* objetivo) const {
    if (!tropa || !objetivo) {
        return modo != DANYO_AREA && modo != DANYO_MOVIMIENTO;
    }
    switch (modo) {
    case DANYO_AREA: return EvaluarArea(objetivo);
    case DANYO_MOVIMIENTO: return EvaluarCamino(objetivo);
    default: return true;
    }
}

bool CComprobacionFuegoAliado::EvaluarArea(const CTropa* objetivo) const {
    TSumas sumas;
    RecorrerTropasEnCirculo(tropa, objetivo->DarPosicion2D(), valor,
                            [&](const CTropa* otra) { Sumar(otra, &sumas); });
    return Aceptable(sumas);
}

// The way of the charge runs from the troop to a little past the target; a troop is on it when
// it stands ahead of the troop and the line passes within half its own width.
bool CComprobacionFuegoAliado::EvaluarCamino(const CTropa* objetivo) const {
    const TVector2D origen = tropa->DarPosicion2D();
    const TVector2D destino = objetivo->DarPosicion2D();
    TVector2D d = CrearVector2D(destino.x - origen.x, destino.z - origen.z);
    const float longitud = std::sqrt(Cuadrado(d.x) + Cuadrado(d.z));
    TVector2D u{};
    if (longitud >= kLongitudMinima) {
        u = CrearVector2D(d.x / longitud, d.z / longitud);
    }
    const TVector2D v =
        CrearVector2D(d.x + kAlcanceTrasObjetivo * u.x, d.z + kAlcanceTrasObjetivo * u.z);
    const float largo = std::sqrt(Cuadrado(v.x) + Cuadrado(v.z));
    const TVector2D centro = CrearVector2D(origen.x + v.x * 0.5f, origen.z + v.z * 0.5f);
    TSumas sumas;
    RecorrerTropasEnCirculo(tropa, centro, largo * 0.5f, [&](const CTropa* otra) {
        const TVector2D w = CrearVector2D(otra->DarPosicion2D().x - origen.x,
                                          otra->DarPosicion2D().z - origen.z);
        const bool delante = w.x * v.x + w.z * v.z > 0.0f;
        const bool enBanda = delante && std::fabs(v.x * w.z - w.x * v.z) / largo <
                                            otra->DarAnchoFormacion() * 0.5f;
        if (otra->DarHandle() == objetivo->DarHandle() || enBanda) {
            Sumar(otra, &sumas);
        }
    });
    return Aceptable(sumas);
}

void CComprobacionFuegoAliado::Sumar(const CTropa* tropaEnZona, TSumas* sumas) const {
    const int32_t soldados = tropaEnZona->DarUnidades().DarNumElementos();
    if (CivilizacionesAliadas(tropaEnZona->DarCivilizacion(), tropa->DarCivilizacion())) {
        sumas->aliados += soldados;
    } else {
        sumas->otros += soldados;
    }
}

int CComprobacionFuegoAliado::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado != 0) {
        return resultado;
    }
    if (archivo->SerializarBytes(&limite, 4, 1) != 0 || archivo->SerializarBytes(&modo, 4, 1) != 0 ||
        archivo->SerializarBytes(&valor, 4, 1) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        tropa = contexto->DarTropa();
        activa = 1;
    }
    return SaltarBloqueArchivo(archivo);
}
