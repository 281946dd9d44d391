/*
 * Handles a siege ladder's 3D object, its pose and its saved form. The object is known by its id
 * in the visual world and looked up again for each use, so a ladder without a world or object
 * still works as plain data. CrearModelo serves a new ladder; a load opens the object itself,
 * after the saved fields are read, because pose and placement depend on them.
 */
#include "map/Escala.h"

#include "base/Archivo.h"
#include "base/Cuaternion.h"
#include "map/AccesoMuralla.h"
#include "map/Muralla.h"
#include "world/ContextoSerializacion.h"
#include "world/IEscenarioVisual.h"
#include "world/IObjetoGrafico.h"

CEscala::~CEscala() {
    if (escenario && idObjeto != -1) {
        escenario->DestruirObjetoGrafico(idObjeto);
    }
    LiberarAccesoSuelto(acceso);
}

IObjetoGrafico* CEscala::DarObjeto() const {
    return escenario && idObjeto != -1 ? escenario->DarObjetoGrafico(idObjeto) : nullptr;
}

void CEscala::AbrirObjeto(IEscenarioVisual* nuevo) {
    escenario = nuevo;
    idObjeto = escenario ? escenario->CrearObjetoGrafico(kCarpetaModeloEscala, kModeloEscala) : -1;
    if (IObjetoGrafico* objeto = DarObjeto()) {
        objeto->PonerVisible(true);
    }
}

void CEscala::CrearModelo(IEscenarioVisual* nuevo) {
    AbrirObjeto(nuevo);
    // Kept out of AbrirObjeto, which a load also calls: emptying the list there would lose the
    // carriers just read.
    portadores.Init();
}

bool CEscala::ActualizarTransformacion() {
    // A ladder that has no object has nothing to place, which counts as success.
    if (!escenario || idObjeto == -1) {
        return true;
    }
    IObjetoGrafico* objeto = DarObjeto();
    if (!objeto) {
        return false;
    }
    TCuaternion giro;
    giro.RotacionY(-angulo);
    objeto->PonerTransformacion(giro, posicion);
    return true;
}

void CEscala::PonerColocada() {
    IObjetoGrafico* objeto = DarObjeto();
    if (!objeto) {
        return;
    }
    int indice = objeto->DarIndiceAnimacion(kAnimacionColocarEscala);
    // Frames count from 0, so an animation of 20 frames is held at frame 19. A model without the
    // animation keeps its pose.
    if (indice >= 0) {
        objeto->PonerAnimacion(indice, objeto->DarNumFrames(indice) - 1, false, 1.0f);
    }
}

int CEscala::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarAccesoPropio(archivo, contexto, &resultado, &acceso);
    for (TVector3& esquina : esquinas) {
        if (resultado == 0 && SerializarPunto(archivo, &esquina) != 0) {
            resultado = 1;
        }
    }
    if (resultado == 0 && (SerializarPunto(archivo, &posicion) != 0 ||
                           SerializarFinito(archivo, &angulo) != 0 ||
                           archivo->SerializarBool(&llevada) != 0 ||
                           archivo->SerializarEntero32(&temporizador) != 0 ||
                           archivo->SerializarListaEnteros(&portadores) != 0)) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado != 0 || archivo->Escribiendo()) {
        return resultado;
    }
    // The cast is unchecked: whoever loads ladders must have made a CFortaleza the context's
    // container.
    fortaleza = static_cast<CFortaleza*>(contexto->DarContenedor());
    AbrirObjeto(contexto->DarEscenarioVisual());
    // No carriers means the ladder stands at the wall.
    if (portadores.DarNumElementos() == 0) {
        ActualizarTransformacion();
        PonerColocada();
    }
    // Until its section lists it, the ladder keeps the access and frees it.
    return acceso && acceso->muralla ? acceso->muralla->AnyadirAcceso(acceso) : 0;
}
