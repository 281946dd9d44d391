/*
 * Keeps one placed model's playback state and turns it, when asked, into bone transforms or into
 * the two vertex sets of a blend. A new animation, frame or transform only drops poseValida;
 * CalcularPose does the work at the next request and returns at once while the pose stands. Frames
 * are kept as floats and become key frames when read, through FrameClave. Init has to run first,
 * since it provides the bone buffers that CalcularPose and CopiarEstado write. A blend starts in
 * MezclarAnimacion but runs out inside PrepararMezcla, not in ActualizarAnimacion.
 */
#include "engine3d/models/InstanciaModelo.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/PoolMemoria.h"
#include "engine3d/models/Modelo.h"
#include "world/AnimacionModelo.h"

namespace {

// The frame as a key frame of the animation.
int32_t FrameClave(const TAnimacion& animacion, float frame, bool bucle) {
    // The cast truncates toward zero before the range is applied: 12.9 gives 12 and -0.5 gives 0.
    return NormalizarFrame(int32_t(frame), animacion.numFrames, bucle);
}


// Builds n value-initialised elements in one block of the pool, or returns null when the pool has
// no room. The pool keeps owning the memory, and nothing here runs destructors on the elements.
template <class T>
T* DelPool(CPoolMemoria* pool, int32_t n) {
    void* memoria = pool->Reservar(int(sizeof(T)) * n);
    if (memoria == nullptr) {
        return nullptr;
    }
    T* elementos = static_cast<T*>(memoria);
    for (int32_t i = 0; i < n; i++) {
        new (elementos + i) T{};
    }
    return elementos;
}

}  // namespace

TMatriz4 MatrizDe(const TTransformacion& t) {
    TMatriz4 m;
    m.DesdeTransformacion(t);
    return m;
}

// The local position is turned by the parent's orientation before the parent's position is added.
// With a parent at (10, 0, 0) turned half a circle about z, a local (1, 2, 0) becomes (-1, -2, 0)
// and ends at (9, -2, 0).
TTransformacion ComponerTransformacion(const TTransformacion& padre,
                                       const TTransformacion& local) {
    TTransformacion mundo;
    local.orientacion.Multiplicar(padre.orientacion, &mundo.orientacion);
    TVector3 girada;
    local.posicion.Rotar(padre.orientacion, &girada);
    mundo.posicion = padre.posicion.Sumar(girada);
    return mundo;
}

int32_t CInstanciaModelo::Init(CModelo* nuevoModelo, CPoolMemoria* pool) {
    // Drops the bone buffers of an earlier Init; on a fresh instance it returns at once.
    End();
    modelo = nuevoModelo;
    indiceObjeto = 0;
    animacion = nullptr;
    origen = nullptr;
    frame = 0.0f;
    velocidad = 1.0f;
    transformacion = TTransformacion{};
    flags = 0;
    visible = false;
    poseValida = false;
    numHuesos = modelo != nullptr ? modelo->DarNumHuesos() : 0;
    externos = pool != nullptr;
    huesos = nullptr;
    matrices = nullptr;
    if (numHuesos > 0 && pool != nullptr) {
        huesos = DelPool<TEstadoHueso>(pool, numHuesos);
        matrices = DelPool<TMatriz4>(pool, numHuesos);
    }
    // A pool that runs out leaves the bones to the instance's own memory.
    if (numHuesos > 0 && (huesos == nullptr || matrices == nullptr)) {
        externos = false;
        // Both buffers move to own memory even if the pool could give one of them. The pointers
        // are taken after assign, which may reallocate the vectors.
        huesosPropios.assign(size_t(numHuesos), TEstadoHueso{});
        matricesPropias.assign(size_t(numHuesos), TMatriz4{});
        huesos = huesosPropios.data();
        matrices = matricesPropias.data();
    }
    // Comes after the model is set, because it looks up mesh 0 there and copies that mesh's
    // textures into the slots.
    PonerObjeto(0);
    iniciada = true;
    return 0;
}

// Own buffers are emptied; pool memory is merely forgotten, not handed back. With numHuesos at 0
// the bone loops do nothing until the next Init.
void CInstanciaModelo::End() {
    if (!iniciada) {
        return;
    }
    huesosPropios.clear();
    matricesPropias.clear();
    huesos = nullptr;
    matrices = nullptr;
    numHuesos = 0;
    iniciada = false;
}

// A hard cut: a running blend is dropped and the end flag cleared, so an end reached by the
// previous animation is not reported for this one.
void CInstanciaModelo::PonerAnimacion(const TAnimacion* nueva, int32_t frameInicio, bool bucle,
                                      float nuevaVelocidad) {
    PonerBucle(bucle);
    animacion = nueva;
    flags &= ~(kAnimacionFin | kAnimacionMezclando);
    frame = float(frameInicio);
    velocidad = nuevaVelocidad;
    poseValida = false;
}

void CInstanciaModelo::MezclarAnimacion(const TAnimacion* nueva, int32_t frameInicio, bool bucle,
                                        int32_t opciones, int32_t duracion,
                                        float nuevaVelocidad) {
    poseValida = false;
    // Stopping leaves frame, speed and looping as they were.
    if (nueva == nullptr) {
        animacion = nullptr;
        flags &= ~kAnimacionMezclando;
        return;
    }
    // The playing animation becomes the source, so its frame and speed are saved before the new
    // ones overwrite them. If a blend was already running, its old source is dropped and its
    // target becomes the source.
    origen = animacion;
    frameOrigen = frame;
    velocidadOrigen = velocidad;
    flags &= ~(kAnimacionOrigenBucle | kAnimacionOrigenAvanza);
    // EnBucle still describes the outgoing animation here; calling PonerBucle first would give the
    // source the new animation's looping.
    flags |= kAnimacionMezclando | (EnBucle() ? kAnimacionOrigenBucle : 0) |
             ((opciones & 0x1) ? kAnimacionOrigenAvanza : 0);
    PonerBucle(bucle);
    animacion = nueva;
    duracionMezcla = duracion;
    velocidad = nuevaVelocidad;
    frame = float(frameInicio);
    // The blend's progress is measured from this frame, in frames of the new animation.
    frameInicioMezcla = frame;
}

// Moves the frame by time times speed: 100 units at speed 0.03 advance it 3 frames. The end flag
// is rewritten on each update with an animation, so an end that nobody consumed is lost at the
// next one.
void CInstanciaModelo::ActualizarAnimacion(uint32_t tiempo) {
    const float t = float(tiempo);
    frame = frame + t * velocidad;
    if (animacion != nullptr) {
        const bool fin = AvanzarFrame(&frame, animacion->numFrames, EnBucle());
        flags = fin ? flags | kAnimacionFin : flags & ~kAnimacionFin;
    }
    // The source advances without wrapping or an end check; PrepararMezcla brings its frame into
    // range when it reads it.
    if (flags & kAnimacionOrigenAvanza) {
        frameOrigen = frameOrigen + t * velocidadOrigen;
    }
    poseValida = false;
}

void CInstanciaModelo::PonerFrameEntero(int32_t nuevoFrame) {
    flags &= ~kAnimacionFin;
    frame = float(nuevoFrame);
    poseValida = false;
}

int32_t CInstanciaModelo::DarFrameActual() const {
    return animacion != nullptr ? FrameClave(*animacion, frame, EnBucle()) : 0;
}

// Judged from the frame and the direction of play, not from the end flag, so ConsumirFinAnimacion
// does not change the answer. With 20 frames, forward play is over at 20.0 but not at 19.9;
// backward play is over at 0. Speed 0 counts as forward.
bool CInstanciaModelo::AnimacionTerminada() const {
    if (animacion == nullptr) {
        return false;
    }
    return velocidad >= 0.0f ? int32_t(frame) >= animacion->numFrames : frame <= 0.0f;
}

// Reads and clears: a second call gives false until another update reaches the end.
bool CInstanciaModelo::ConsumirFinAnimacion() {
    const bool fin = (flags & kAnimacionFin) != 0;
    flags &= ~kAnimacionFin;
    return fin;
}

void CInstanciaModelo::PonerBucle(bool bucle) {
    flags = bucle ? flags | kAnimacionBucle : flags & ~kAnimacionBucle;
}

void CInstanciaModelo::PonerAnimacionActual(int32_t indice) {
    animacion = modelo != nullptr ? modelo->DarAnimacion(indice) : nullptr;
    poseValida = false;
}

void CInstanciaModelo::PonerAnimacionActualPorNombre(const char* nombre) {
    animacion = modelo != nullptr ? modelo->BuscarAnimacion(nombre) : nullptr;
    poseValida = false;
}

int32_t CInstanciaModelo::DarNumFramesPorNombre(const char* nombre) const {
    const TAnimacion* a = modelo != nullptr ? modelo->BuscarAnimacion(nombre) : nullptr;
    return a != nullptr ? a->numFrames : 0;
}

// The index and record must be set before the slots are refreshed, since RefrescarHuecos reads
// both. Textures placed by hand are overwritten when the new mesh is of a kind that fills the
// slots.
void CInstanciaModelo::PonerObjeto(int32_t indice) {
    indiceObjeto = indice;
    objetoMostrado = modelo != nullptr ? modelo->DarObjetoModelo(indice) : nullptr;
    RefrescarHuecos();
    poseValida = false;
}

int32_t CInstanciaModelo::DarTipoObjeto() const {
    return objetoMostrado != nullptr ? objetoMostrado->tipo : 0;
}

const TObjetoModelo* CInstanciaModelo::DarObjetoMostrado() const { return objetoMostrado; }

// Kinds 3 and 4 give their first four sub-meshes' textures; a rigid mesh all of its one to
// three; other meshes leave the slots as they are.
void CInstanciaModelo::RefrescarHuecos() {
    const int32_t tipo = DarTipoObjeto();
    const int32_t n = modelo != nullptr ? modelo->DarNumSubmallas(indiceObjeto) : 0;
    const bool copia = tipo == kMallaAnimada || tipo == kMallaHuesos ||
                       (tipo == kMallaEstatica && n >= 1 && n <= 3);
    if (!copia) {
        return;
    }
    // An animated mesh with six sub-meshes fills the four slots and leaves out the last two, while
    // a rigid one with four was already turned away above.
    for (int32_t i = 0; i < n && i < kHuecosTextura; i++) {
        const TSubmalla* s = modelo->DarSubmalla(indiceObjeto, i);
        PonerHuecoTextura(i, s->texturaDefecto, s->indiceDefecto);
    }
}

void CInstanciaModelo::PonerTransformacion(const TTransformacion& nueva) {
    transformacion = nueva;
    poseValida = false;
}

// numHuesos is above zero only with a model, so modelo is not null inside either loop.
void CInstanciaModelo::CalcularPose() {
    if (poseValida) {
        return;
    }
    if (animacion != nullptr) {
        const int32_t k = FrameClave(*animacion, frame, EnBucle());
        const size_t pistas = animacion->pistas.size();
        for (int32_t i = 0; i < numHuesos; i++) {
            // A bone beyond the animation's tracks keeps its last local transform, which may come
            // from an earlier animation.
            if (size_t(i) < pistas) {
                EvaluarPistaHueso(animacion->pistas[size_t(i)], k, &huesos[i].local);
            }
            // The parent's world transform is read from this same pass, so parents need lower
            // indices than their children. With parents -1, 0, 1, bone 2 builds on bone 1, bone 1
            // on bone 0, and bone 0 on the instance.
            const int32_t padre = modelo->DarHueso(i).padre;
            huesos[i].mundo = ComponerTransformacion(padre >= 0 ? huesos[padre].mundo : transformacion,
                                       huesos[i].local);
        }
    } else {
        for (int32_t i = 0; i < numHuesos; i++) {
            const THueso& hueso = modelo->DarHueso(i);
            // Rest transforms are placed directly by the instance with no parent chain, so they
            // are taken as relative to the model, unlike the animated locals.
            huesos[i].mundo = ComponerTransformacion(transformacion, {hueso.rotacion, hueso.posicion});
        }
    }
    poseValida = true;
}

bool CInstanciaModelo::PrepararMezcla(TVector3* posOrigen, TVector3* posDestino, float* peso) {
    // The distance is absolute so that backward play also ends the blend. A duration of 0 ends it
    // here at once, which keeps the division below from dividing by zero.
    if ((flags & kAnimacionMezclando) &&
        std::fabs(frame - frameInicioMezcla) >= float(duracionMezcla)) {
        flags &= ~kAnimacionMezclando;
    }
    if (!(flags & kAnimacionMezclando) || animacion == nullptr || origen == nullptr) {
        return false;
    }
    const TPistaVertices* pistaOrigen = origen->DarPistaVertices(indiceObjeto);
    const TPistaVertices* pistaDestino = animacion->DarPistaVertices(indiceObjeto);
    // Returns without touching the caller's buffers or weight; the blend flag stays set.
    if (pistaOrigen == nullptr || pistaDestino == nullptr) {
        return false;
    }
    // Filled on every call: the buffers are the caller's and may be others than last time.
    const bool bucleOrigen = (flags & kAnimacionOrigenBucle) != 0;
    EvaluarPistaVertices(*pistaOrigen, FrameClave(*origen, frameOrigen, bucleOrigen), false,
                         posOrigen);
    EvaluarPistaVertices(*pistaDestino, FrameClave(*animacion, frame, EnBucle()), false,
                         posDestino);
    // Runs from 0 up to, but not including, 1: with start 5 and duration 10, frame 8 gives 0.3,
    // and frame 15 has already ended the blend above.
    pesoMezcla = std::fabs((frame - frameInicioMezcla) / float(duracionMezcla));
    *peso = pesoMezcla;
    return true;
}

// hueco must lie between 0 and kHuecosTextura - 1; it indexes the arrays unchecked.
void CInstanciaModelo::PonerHuecoTextura(int32_t hueco, CTextura* textura, int32_t indice) {
    texturas[hueco] = textura;
    indicesTexturas[hueco] = indice;
}

void CInstanciaModelo::CopiarEstado(const CInstanciaModelo& otra) {
    // The shown mesh's record and the bone layout belong to the model, so another model's state is
    // ignored.
    if (otra.modelo != modelo) {
        return;
    }
    visible = otra.visible;
    poseValida = otra.poseValida;
    animacion = otra.animacion;
    objetoMostrado = otra.objetoMostrado;
    indiceObjeto = otra.indiceObjeto;
    frame = otra.frame;
    velocidad = otra.velocidad;
    transformacion = otra.transformacion;
    flags = otra.flags;
    origen = otra.origen;
    frameOrigen = otra.frameOrigen;
    duracionMezcla = otra.duracionMezcla;
    frameInicioMezcla = otra.frameInicioMezcla;
    velocidadOrigen = otra.velocidadOrigen;
    pesoMezcla = otra.pesoMezcla;
    for (int32_t i = 0; i < kHuecosTextura; i++) {
        texturas[i] = otra.texturas[i];
        indicesTexturas[i] = otra.indicesTexturas[i];
    }
    // Bones are copied by value into this instance's own buffers. They have to travel with
    // poseValida, or a pose marked valid would show old bones.
    const int32_t n = std::min(numHuesos, otra.numHuesos);
    for (int32_t i = 0; i < n; i++) {
        huesos[i] = otra.huesos[i];
        matrices[i] = otra.matrices[i];
    }
}
