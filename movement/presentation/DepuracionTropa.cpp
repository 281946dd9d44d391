#include "movement/presentation/DepuracionTropa.h"

#include <cstdio>

#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/IRenderContext.h"
#include "map/TramoRuta.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/presentation/ElementoVisual.h"
#include "movement/presentation/IconosTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/IEscenarioVisual.h"
#include "world/IInterfazJuego.h"
#include "world/Mundo.h"

namespace {

constexpr uint32_t kBlanco = 0xFFFFFFFF;
constexpr uint32_t kColoresTramo[2] = {0xFF00FFFF, 0xFFFF0000};

TVector3 Interpolar(const TVector3& desde, const TVector3& hasta, float f) {
    return CrearVector3(desde.x + (hasta.x - desde.x) * f, desde.y + (hasta.y - desde.y) * f,
                        desde.z + (hasta.z - desde.z) * f);
}

TVector3 EnSuelo(const TVector2D& punto, float altura) {
    return CrearVector3(punto.x, altura, punto.z);
}

}  // namespace

CDepuracionTropa::~CDepuracionTropa() {
    End();
}

int CDepuracionTropa::Init(CTropa* nuevaTropa, CMundo* nuevoMundo) {
    End();
    tropa = nuevaTropa;
    mundo = nuevoMundo;
    posicion = tropa ? tropa->DarPosicion3D() : TVector3{};
    posicionAnterior = posicionDibujo = posicion;
    return 0;
}

void CDepuracionTropa::End() {
    QuitarAnillo();
    ondaAgua = TManejadorEfecto{};
}

void CDepuracionTropa::Actualizar() {
    posicionAnterior = posicionDibujo = posicion;
    if (tropa) {
        posicion = tropa->DarPosicion3D();
    }
    CCuerpo::Actualizar();
}

void CDepuracionTropa::ActualizarInterpolado(float a, float /*b*/) {
    posicionDibujo = Interpolar(posicionAnterior, posicion, a);
    ActualizarAnillo();
}

bool CDepuracionTropa::DecidirAnillo(int32_t* tipo, float* radio) const {
    const IInterfazJuego* interfaz = DarInterfazDe(mundo);
    const TDefUnidad* definicion = tropa ? tropa->DarDefUnidad() : nullptr;
    if (!interfaz || !definicion || !interfaz->CamaraEnModoJuego() ||
        (interfaz->DarFlagsInterfaz() & INTERFAZ_SIN_ANILLOS) != 0 || !tropa->DarCivilizacion() ||
        tropa->DarCivilizacion() != mundo->DarCivilizacionLocal()) {
        return false;
    }
    const TDefArma* arma = tropa->DarArma();
    const bool alcance = arma && arma->tipo == TIPO_DISTANCIA && interfaz->ShiftPulsado() &&
                         tropa->EstaSeleccionada();
    const bool especial = definicion->tipoEspecial == ESPECIAL_MEDICO ||
                          definicion->tipoEspecial == ESPECIAL_CENTURION;
    const bool vista = tropa->EstaSeleccionada() ||
                       (tropa->DarIconos() && tropa->DarIconos()->EstaVisible());
    if (!alcance && !(especial && vista)) {
        return false;
    }
    if (definicion->tipoEspecial == ESPECIAL_MEDICO) {
        const TDefHabilidad* regeneracion = BuscarDefHabilidad("RANGO_REGENERACION");
        *tipo = ANILLO_MEDICO;
        *radio = regeneracion ? regeneracion->rangoMaximo : 0.0f;
    } else if (alcance) {
        *tipo = ANILLO_ALCANCE;
        *radio = arma->rangoMax;
    } else {
        *tipo = ANILLO_CENTURION;
        *radio = definicion->radioAccionCenturion;
    }
    return true;
}

void CDepuracionTropa::ActualizarAnillo() {
    int32_t tipo = 0;
    float radio = 0.0f;
    IEscenarioVisual* escenario = mundo ? mundo->DarEscenarioVisual() : nullptr;
    if (!escenario || !DecidirAnillo(&tipo, &radio)) {
        QuitarAnillo();
        return;
    }
    if (idAnillo != -1 && (tipo != tipoAnillo || radio != radioAnillo)) {
        QuitarAnillo();
    }
    if (idAnillo == -1) {
        const bool marcado = tipo == ANILLO_ALCANCE || !tropa->EstaSeleccionada();
        idAnillo = escenario->CrearAnillo(posicionDibujo, radio, tipo, marcado);
        tipoAnillo = tipo;
        radioAnillo = radio;
    }
    const float suelo = mundo->DarAlturasTerreno().DarAltura(posicionDibujo.x, posicionDibujo.z);
    escenario->MoverAnillo(idAnillo,
                           CrearVector3(posicionDibujo.x, suelo, posicionDibujo.z));
}

void CDepuracionTropa::QuitarAnillo() {
    IEscenarioVisual* escenario = mundo ? mundo->DarEscenarioVisual() : nullptr;
    if (idAnillo != -1 && escenario) {
        escenario->DestruirAnillo(idAnillo);
    }
    idAnillo = -1;
}

void CDepuracionTropa::DibujarFormacion(IRenderContext* contexto) const {
    const float y = posicion.y;
    for (int32_t f = 0; f < tropa->DarNumFilas(); f++) {
        const CFilaFormacion* fila = tropa->DarFila(f);
        for (int32_t i = 0; fila && i < fila->DarNumPosiciones(); i++) {
            contexto->DibujarCirculo3D(EnSuelo(fila->DarPosiciones()[i], y), 0.2f,
                                       TCuaternion{}, kBlanco);
        }
    }
    const float* esquinas = tropa->DarEsquinas();
    for (int i = 0; i < 4; i++) {
        const int j = (i + 1) % 4;
        contexto->DibujarLinea3D(CrearVector3(esquinas[2 * i], y, esquinas[2 * i + 1]),
                                 CrearVector3(esquinas[2 * j], y, esquinas[2 * j + 1]), kBlanco);
    }
}

void CDepuracionTropa::DibujarRuta(IRenderContext* contexto) const {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    if (!movimiento) {
        return;
    }
    const float y = posicion.y;
    int color = 0;
    for (const TNodoTramo* nodo = movimiento->DarTramos().DarCabeza(); nodo;
         nodo = nodo->siguiente, color = 1 - color) {
        const TTramoRuta* tramo = nodo->elemento;
        if (tramo->nTipo == TRAMO_GIRO) {
            const TVector2D radio = tramo->vInicio.Diferencia(tramo->vCentro);
            contexto->DibujarCirculo3D(EnSuelo(tramo->vCentro, y), radio.Modulo(),
                                       TCuaternion{}, kColoresTramo[color]);
        } else {
            contexto->DibujarLinea3D(EnSuelo(tramo->vInicio, y), EnSuelo(tramo->vFin, y),
                                     kColoresTramo[color]);
        }
    }
}

void CDepuracionTropa::DibujarDepuracion(IRenderContext* contexto) const {
    if (!contexto || !tropa) {
        return;
    }
    TPuntoPantalla pantalla;
    if (!contexto->ProyectarPunto(posicionDibujo, &pantalla)) {
        return;
    }
    contexto->DibujarCirculo3D(posicion, 0.5f, TCuaternion{}, kBlanco);
    DibujarFormacion(contexto);
    DibujarRuta(contexto);
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    if (!tropa->EstaSeleccionada() || !movimiento) {
        return;
    }
    const TContadoresCamino& contadores = movimiento->DarContadores();
    const struct {
        const char* formato;
        int32_t valor;
    } lineas[] = {{"Caminos Visitados     %d", contadores.visitados},
                  {"Maximo por visitar    %d", contadores.maximoPorVisitar},
                  {"Total abiertos        %d", contadores.abiertos}};
    int32_t fila = kFilaContadoresCamino;
    for (const auto& linea : lineas) {
        char texto[64];
        std::snprintf(texto, sizeof texto, linea.formato, linea.valor);
        contexto->ImprimirTexto(0, fila, kBlanco, texto);
        fila += 10;
    }
}

int CDepuracionTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    if (SaltarBloqueArchivo(archivo) != 0 || CCuerpo::Serializar(archivo, contexto) != 0 ||
        archivo->SerializarVector3(&posicion) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        tropa = contexto->DarTropa();
        mundo = contexto->DarMundo();
        idAnillo = -1;
        ondaAgua = TManejadorEfecto{};
        posicionAnterior = posicionDibujo = posicion;
    }
    return SaltarBloqueArchivo(archivo);
}
