/*
 * Plays an animated scene that a source reads block by block, in the order header, textures,
 * objects and then animation blocks. Avanzar is the state machine behind it: each call takes at
 * most one finished block and asks for the next, and a block that is missing or cannot be parsed
 * ends playback through Terminar. After Init or Abrir, Tocar waits until the first animation block
 * is there, Actualizar moves the clock and the reading once per tick, and Dibujar turns the clock
 * into a time, changes blocks when needed and draws the objects. The player is registered with the
 * device so that its textures can be rebuilt after a loss.
 */
#include "engine3d/scenery/ReproductorCinematica.h"

#include <algorithm>

#include "base/Matriz4.h"
#include "platform/Time.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "render/textures/CreadorTexturas.h"

namespace {

// An object's sphere is widened so that vertices moving off the rest pose stay inside it.
constexpr float kMargenEsfera = 1.2f;
// How long a wait for a block sleeps when the reader has nothing new.
constexpr uint32_t kEsperaBloqueMs = 1;

}  // namespace

// Only stores its arguments. Abrir later opens a file with the device and system kept here or last
// given to Init or Restaurar.
CReproductorCinematica::CReproductorCinematica(TCrearFuenteCinematica crearFuente,
                                               CRenderDevice* renderDevice,
                                               plat::GfxSystem* sistema)
    : crearFuente(crearFuente), renderDevice(renderDevice), sistema(sistema) {}

CReproductorCinematica::~CReproductorCinematica() { End(); }

int32_t CReproductorCinematica::Init(const char* fichero, CRenderDevice* nuevoDevice,
                                     plat::GfxSystem* nuevoSistema) {
    End();
    // The header is not asked for here: this state only waits until the source reports a finished
    // read.
    estado = ESTADO_CABECERA;
    renderDevice = nuevoDevice;
    sistema = nuevoSistema;
    numBloques = 0;
    // Both are indices of animation blocks, counted from 0, so -1 means that none is loaded or
    // shown.
    bloquesCargados = indiceActual = -1;
    reloj = desplazamiento = 0;
    tocando = false;
    fuente.reset(crearFuente ? crearFuente() : nullptr);
    // A reader that cannot start would never hand a header over, and Tocar would wait for ever.
    if (!fuente || fuente->Init(fichero) != 0) {
        // The player stays uninitialised, so End, Tocar and Actualizar return at once.
        fuente.reset();
        return 1;
    }
    if (renderDevice) {
        (void)renderDevice->RegistrarRecurso(this);
    }
    iniciado = true;
    return 0;
}

void CReproductorCinematica::End() {
    if (!iniciado) {
        return;
    }
    actual.reset();
    siguiente.reset();
    // The block goes back to the source that handed it over, so this must come before the source
    // is destroyed.
    if (bloqueTexturas.datos) {
        fuente->FreeData(bloqueTexturas.datos);
    }
    bloqueTexturas = {};
    fuente.reset();
    // The objects' sub-meshes point at the textures.
    objetos.clear();
    texturas.clear();
    if (renderDevice) {
        (void)renderDevice->QuitarRecurso(this);
    }
    tocando = false;
    iniciado = false;
}

int32_t CReproductorCinematica::Abrir(const char* fichero) {
    return Init(fichero, renderDevice, sistema);
}

// --- reading ---

void CReproductorCinematica::Avanzar() {
    if (!fuente || estado == ESTADO_TERMINADO) {
        return;
    }
    // When idle no request is outstanding, so there is no finished read to wait for; the other
    // states each wait for one block.
    if (estado != ESTADO_LIBRE && !fuente->LastBloqueRead()) {
        return;
    }
    switch (estado) {
    case ESTADO_CABECERA:
        TomarCabecera();
        break;
    case ESTADO_TEXTURAS:
        TomarTexturas();
        break;
    case ESTADO_OBJETOS:
        TomarObjetos();
        break;
    case ESTADO_ANIMACION:
        TomarAnimacion();
        break;
    default:
        PedirSiguiente();
        break;
    }
}

void CReproductorCinematica::TomarCabecera() {
    // The header's data stays the source's.
    const IFuenteCinematica::TBloque bloque = fuente->DarLastRead();
    int32_t n = 0;
    if (!bloque.datos || !fuente->DarNumBloques(&n)) {
        Terminar();
        return;
    }
    numBloques = std::max(n, 0);
    fuente->PreloadBloque(IFuenteCinematica::BLOQUE_TEXTURAS);
    estado = ESTADO_TEXTURAS;
}

void CReproductorCinematica::TomarTexturas() {
    bloqueTexturas = fuente->DarLastRead();
    if (!bloqueTexturas.datos) {
        Terminar();
        return;
    }
    // The next block is requested before this one is processed, so an asynchronous source can read
    // while the textures are built. TomarObjetos does the same.
    fuente->PreloadBloque(IFuenteCinematica::BLOQUE_OBJETOS);
    // The block stays for the textures to be built again after a device loss.
    if (!ConstruirTexturas()) {
        Terminar();
        return;
    }
    estado = ESTADO_OBJETOS;
}

void CReproductorCinematica::TomarObjetos() {
    const IFuenteCinematica::TBloque bloque = fuente->DarLastRead();
    if (!bloque.datos) {
        Terminar();
        return;
    }
    fuente->PreloadBloque(IFuenteCinematica::BLOQUE_ANIMACION);
    std::vector<CTextura*> deObjetos;
    // The order of the pictures is kept, since the objects are given their textures as a list.
    // They hold plain pointers into texturas, which must therefore outlive them.
    for (const std::unique_ptr<CTextura>& textura : texturas) {
        deObjetos.push_back(textura.get());
    }
    const bool leidos = LeerObjetosCinematica(bloque.datos, bloque.tamano, deObjetos, &objetos);
    fuente->FreeData(bloque.datos);
    if (!leidos) {
        objetos.clear();
        Terminar();
        return;
    }
    estado = ESTADO_ANIMACION;
}

void CReproductorCinematica::TomarAnimacion() {
    const IFuenteCinematica::TBloque bloque = fuente->DarLastRead();
    if (!bloque.datos) {
        Terminar();
        return;
    }
    auto nuevo = std::make_unique<TBloqueAnimacion>();
    const bool leido = LeerBloqueAnimacion(bloque.datos, bloque.tamano, objetos, nuevo.get());
    // The raw block is returned whether or not it could be parsed.
    fuente->FreeData(bloque.datos);
    if (!leido) {
        Terminar();
        return;
    }
    bloquesCargados++;
    // The first block is shown directly; later ones wait in siguiente until PasarBloques moves
    // them up.
    if (!actual) {
        actual = std::move(nuevo);
        indiceActual++;
    } else {
        siguiente = std::move(nuevo);
    }
    estado = ESTADO_LIBRE;
}

// With 3 blocks and block 0 shown, block 1 may be requested, but block 2 must wait until block 1
// is shown. Once block 2 is loaded, bloquesCargados equals numBloques - 1 and nothing more is
// asked for. This also keeps siguiente from being overwritten before it is used.
bool CReproductorCinematica::PuedePedir() const {
    // At most one block is read ahead of the one shown.
    return bloquesCargados != indiceActual + 1 && bloquesCargados < numBloques - 1;
}

void CReproductorCinematica::PedirSiguiente() {
    if (fuente->CanReadBloque() && PuedePedir()) {
        fuente->PreloadBloque(IFuenteCinematica::BLOQUE_ANIMACION);
        estado = ESTADO_ANIMACION;
    }
}

// Nothing but a new Init leaves this state. Textures and objects stay allocated until End.
void CReproductorCinematica::Terminar() {
    estado = ESTADO_TERMINADO;
    tocando = false;
}

// Blocks the caller, running the state machine until the condition holds, playback ends or no
// further block can come. Callers must check the condition again afterwards.
template <class Condicion>
void CReproductorCinematica::AvanzarHasta(Condicion hecho) {
    while (!hecho() && estado != ESTADO_TERMINADO) {
        // Idle with nothing left to ask for: no block will come.
        if (estado == ESTADO_LIBRE && !PuedePedir()) {
            return;
        }
        const EEstado antes = estado;
        Avanzar();
        // Sleeps only when the step changed nothing; after a change of state the next step may
        // have work at once.
        if (estado == antes && !hecho()) {
            plat::SleepMs(kEsperaBloqueMs);
        }
    }
}

bool CReproductorCinematica::ConstruirTexturas() {
    std::vector<TImagenCinematica> imagenes;
    if (!LeerTexturasCinematica(bloqueTexturas.datos, bloqueTexturas.tamano, &imagenes)) {
        return false;
    }
    // When the count matches, the same CTextura objects are filled again, so the pointers held by
    // the objects' sub-meshes survive a rebuild. False is returned only for a block that cannot be
    // parsed, not for a missing device.
    if (texturas.size() != imagenes.size()) {
        texturas.clear();
        for (size_t i = 0; i < imagenes.size(); i++) {
            texturas.push_back(std::make_unique<CTextura>());
        }
    }
    // Without a device (or while it is lost) the textures stay empty until a restore.
    CCreadorTexturas creador;
    if (!renderDevice || !renderDevice->DarDispositivo() || !sistema ||
        creador.Init(renderDevice, sistema) != 0) {
        return true;
    }
    for (size_t i = 0; i < imagenes.size(); i++) {
        const TImagenCinematica& imagen = imagenes[i];
        CTextura* textura = texturas[i].get();
        // A picture the device cannot hold is drawn without its texture.
        if (creador.CrearTextura(imagen.ancho, imagen.alto, true, imagen.bits == 32, false,
                                 textura, 0, 1) == 0) {
            (void)creador.CargarPixeles(imagen.ancho, imagen.alto, imagen.bits, imagen.pixeles,
                                        textura);
        }
    }
    return true;
}

// --- playing ---

void CReproductorCinematica::Tocar() {
    if (!iniciado || estado == ESTADO_TERMINADO) {
        return;
    }
    int32_t n = 0;
    // The header is awaited with asynchronous reading still on; as soon as the block count is
    // known the loop ends, and the rest of the loading happens below.
    while (estado == ESTADO_CABECERA && !fuente->DarNumBloques(&n)) {
        // A header request that ended without one ends playback in Avanzar.
        if (fuente->LastBloqueRead()) {
            Avanzar();
        } else {
            plat::SleepMs(kEsperaCabeceraMs);
        }
    }
    // If ticks before this call already loaded the first block, playback starts without waiting.
    // Otherwise asynchronous reading is off for the wait and must be switched on again after it.
    if (!actual) {
        fuente->DesactivarLecturaAsincrona();
        AvanzarHasta([this] { return actual != nullptr; });
        fuente->ActivarLecturaAsincrona();
    }
    tocando = actual != nullptr && estado != ESTADO_TERMINADO;
}

void CReproductorCinematica::Actualizar() {
    if (!iniciado) {
        return;
    }
    // The clock stands still until Tocar succeeds, but reading goes on, so the opening blocks can
    // arrive beforehand.
    if (tocando) {
        reloj += kMsPorTick;
    }
    Avanzar();
}

void CReproductorCinematica::PonerInterpolacion(float fraccion) {
    // The fraction of a tick becomes milliseconds, which Dibujar adds to the clock.
    desplazamiento = int32_t(fraccion * float(kMsPorTick));
}

bool CReproductorCinematica::PasarBloques(int32_t t) {
    bool primerPlano = false;
    // A block covers times before its fin, so t equal to fin already belongs to the next one. A
    // long gap between frames can pass several blocks in one call; the last block is never left,
    // so it stays on show.
    while (t >= actual->fin && indiceActual < numBloques - 1) {
        if (!siguiente) {
            // Asynchronous reading is switched off once, however many blocks have to be waited
            // for, and restored once after the loop.
            if (!primerPlano) {
                fuente->DesactivarLecturaAsincrona();
                primerPlano = true;
            }
            AvanzarHasta([this] { return siguiente != nullptr; });
            if (!siguiente) {
                break;
            }
        }
        actual = std::move(siguiente);
        indiceActual++;
    }
    if (primerPlano && fuente) {
        fuente->ActivarLecturaAsincrona();
    }
    // False when a read failed during the wait, so that Dibujar draws nothing.
    return estado != ESTADO_TERMINADO;
}

void CReproductorCinematica::Dibujar(CRenderContext* contexto) {
    if (!tocando || !actual || !contexto || !contexto->DarRenderDevice()) {
        return;
    }
    // Drawing runs one tick behind the clock, so that the fraction moves between two ticks: with
    // the clock at 3 ticks and a fraction of 0.5, t stands at 2.5 ticks.
    const int32_t t = desplazamiento + reloj - kMsPorTick;
    if (!PasarBloques(t)) {
        return;
    }
    for (size_t i = 0; i < objetos.size(); i++) {
        DibujarObjeto(contexto, i, t);
    }
    // What the scenery draws next is placed by its own transforms, or by none.
    contexto->DarRenderDevice()->QuitarMatrizMundo();
}

void CReproductorCinematica::DibujarObjeto(CRenderContext* contexto, size_t i, int32_t t) {
    TMallaAnimada& objeto = objetos[i];
    // The index i picks both the object and its tracks in the block, so the two must keep the same
    // order. The sphere follows the position at t; a radius of 5 is tested as 6.
    const TVector3 posicion = actual->DarPosicion(i, t);
    if (contexto->TestEsfera(posicion.Sumar(objeto.centro), objeto.radio * kMargenEsfera) ==
        kVisibleFuera) {
        return;
    }
    TMatriz4 mundo;
    mundo.PonerTraslacion(posicion.x, posicion.y, posicion.z);
    contexto->DarRenderDevice()->PonerMatrizMundo(mundo);
    (void)objeto.Dibujar(contexto, kFiltroTodas, t, actual->DarPistaVertices(i));
}

void CReproductorCinematica::Render(IRenderContext* contexto) {
    // A context of another class becomes null in the cast, and Dibujar then returns at once.
    Dibujar(dynamic_cast<CRenderContext*>(contexto));
}

// --- device loss ---

void CReproductorCinematica::Liberar() {
    // The CTextura objects themselves stay, because the objects still point at them; Restaurar
    // fills them again.
    for (const std::unique_ptr<CTextura>& textura : texturas) {
        textura->Liberar();
    }
}

int32_t CReproductorCinematica::Restaurar(CRenderDevice& nuevoDevice,
                                          plat::GfxSystem& nuevoSistema) {
    // The new device is stored first because ConstruirTexturas creates on it, and End will
    // unregister from it. If the texture block has not arrived yet, TomarTexturas builds on this
    // device later.
    renderDevice = &nuevoDevice;
    sistema = &nuevoSistema;
    if (bloqueTexturas.datos) {
        // The block was read whole before; it cannot have become damaged.
        (void)ConstruirTexturas();
    }
    return 0;
}
