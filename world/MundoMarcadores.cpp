// The world's map markers: the move banner that plays its animation once where an order points,
// and named models that lie in the scenery for a fixed number of ticks. Their models live in the
// visual world; a headless world keeps markers without models, which end all the same.
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "world/IEscenarioVisual.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kCarpetaModelos = ".\\OBJ\\";
constexpr const char* kModeloPendon = "Pendon_Mover";
constexpr int32_t kRepeticionesSinFin = -1;

// The model a named marker shows: the first model of the visual definition of the name, else a
// model file of the name itself.
const char* ModeloDeNombre(const char* nombre) {
    const TDefVisual* visual = BuscarDefVisual(nombre);
    if (visual && visual->normal.DarNumElementos() > 0 && visual->normal[0]) {
        return visual->normal[0]->objeto;
    }
    return nombre;
}

IObjetoGrafico* ObjetoDe(IEscenarioVisual* escenario, const TMarcador& marcador) {
    return escenario && marcador.idObjeto != -1 ? escenario->DarObjetoGrafico(marcador.idObjeto)
                                                : nullptr;
}

// One tick of the marker; false when it is over. A named model counts its ticks down and goes
// on the tick that finds none left; a banner goes once its animation has ended (at once without
// a model), else its animation catches up with the time of the tick that ends.
bool AvanzarMarcador(TMarcador* marcador, IObjetoGrafico* objeto) {
    if (marcador->tipo == MARCADOR_MODELO) {
        if (marcador->paso <= 0) {
            return false;
        }
        marcador->paso--;
        return true;
    }
    if (marcador->tipo != MARCADOR_PENDON) {
        return true;
    }
    if (!objeto || objeto->AnimacionTerminada()) {
        return false;
    }
    if (marcador->tiempoMostrado < marcador->tiempoObjetivo) {
        objeto->ActualizarAnimacion(marcador->tiempoObjetivo - marcador->tiempoMostrado);
    }
    marcador->tiempoMostrado = marcador->tiempoObjetivo;
    marcador->tiempoObjetivo += static_cast<uint32_t>(marcador->paso);
    return true;
}

}  // namespace

int CMundo::AnyadirMarcador(int32_t tipo, const TVector3& posicion,
                            const TCuaternion& orientacion, const char* nombre) {
    TMarcador marcador;
    marcador.tipo = tipo;
    marcador.x = posicion.x;
    marcador.z = posicion.z;
    const char* modelo = tipo == MARCADOR_PENDON                ? kModeloPendon
                         : tipo == MARCADOR_MODELO && nombre ? ModeloDeNombre(nombre)
                                                                : nullptr;
    if (escenarioVisual && modelo) {
        marcador.idObjeto = escenarioVisual->CrearObjetoGrafico(kCarpetaModelos, modelo);
    }
    if (IObjetoGrafico* objeto = ObjetoDe(escenarioVisual, marcador)) {
        objeto->PonerAnimacion(0, 0, false, 1.0f);
        if (tipo == MARCADOR_MODELO) {
            objeto->PonerRepeticiones(kRepeticionesSinFin);
        }
        objeto->PonerTransformacion(orientacion, posicion);
        objeto->PonerVisible(!modoCinematica);
    }
    if (marcadores.Insertar(marcador, -1) != 0) {
        if (marcador.idObjeto != -1) {
            escenarioVisual->DestruirObjetoGrafico(marcador.idObjeto);
        }
        return -1;
    }
    return marcadores.DarNumElementos();
}

void CMundo::MostrarMarcadores(bool ocultar) {
    for (int i = 0; i < marcadores.DarNumElementos(); i++) {
        if (IObjetoGrafico* objeto = ObjetoDe(escenarioVisual, marcadores[i])) {
            objeto->PonerVisible(!ocultar);
        }
    }
}

void CMundo::PonerModoCinematica(bool activo) {
    modoCinematica = activo;
    MostrarMarcadores(activo);
}

void CMundo::ActualizarMarcadores() {
    int i = 0;
    while (i < marcadores.DarNumElementos()) {
        if (AvanzarMarcador(&marcadores[i], ObjetoDe(escenarioVisual, marcadores[i]))) {
            i++;
        } else {
            // The last marker takes this place and is visited in turn.
            QuitarMarcador(i);
        }
    }
}

void CMundo::InterpolarMarcadores(float factor) {
    for (int i = 0; i < marcadores.DarNumElementos(); i++) {
        TMarcador& marcador = marcadores[i];
        IObjetoGrafico* objeto = ObjetoDe(escenarioVisual, marcador);
        if (marcador.tipo != MARCADOR_PENDON || !objeto ||
            marcador.tiempoMostrado == marcador.tiempoObjetivo) {
            continue;
        }
        const float paso = static_cast<float>(marcador.paso);
        const float objetivo = static_cast<float>(marcador.tiempoObjetivo);
        const float mostrado = static_cast<float>(marcador.tiempoMostrado);
        const int32_t avance = static_cast<int32_t>(factor * paso + (objetivo - paso) - mostrado);
        if (avance > 0) {
            objeto->ActualizarAnimacion(static_cast<uint32_t>(avance));
            marcador.tiempoMostrado += static_cast<uint32_t>(avance);
        }
    }
}

void CMundo::QuitarMarcador(int indice) {
    const int ultimo = marcadores.DarNumElementos() - 1;
    if (escenarioVisual && marcadores[indice].idObjeto != -1) {
        escenarioVisual->DestruirObjetoGrafico(marcadores[indice].idObjeto);
    }
    marcadores[indice] = marcadores[ultimo];
    (void)marcadores.QuitarEn(ultimo);
}

void CMundo::LiberarMarcadores() {
    while (marcadores.DarNumElementos() > 0) {
        QuitarMarcador(marcadores.DarNumElementos() - 1);
    }
    marcadores.End();
    modoCinematica = false;
}
