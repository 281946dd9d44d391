#pragma once
// A pre-recorded 3D sequence played inside the running game: vertex-animated objects moving
// along recorded paths over the live world. A source reads the cinematic file block by block on
// its own thread; the player turns the blocks into textures, meshes and timed animation blocks,
// keeps one animation block ahead of the one shown, advances its clock with the world's ticks
// and draws the current block every frame after the scenery. The world owns it once a script has
// started loading one.
//
// A file that cannot be read, or a block that comes without data or damaged, ends playback
// instead of leaving the game waiting for it: nothing more is drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/scenery/BloquesCinematica.h"
#include "engine3d/scenery/FuenteCinematica.h"
#include "render/device/RecursoDispositivo.h"
#include "world/IReproductorCinematica.h"

class CRenderContext;
class CRenderDevice;
class CTextura;

class CReproductorCinematica : public IReproductorCinematica, public CRecursoDispositivo {
public:
    // Block states: what the player waits for, then idle (asking for the next animation block
    // when one may be read ahead), or ended.
    enum EEstado : int32_t {
        ESTADO_CABECERA = 0,
        ESTADO_TEXTURAS = 1,
        ESTADO_OBJETOS = 2,
        ESTADO_ANIMACION = 3,
        ESTADO_LIBRE = 4,
        ESTADO_TERMINADO = 5,
    };
    static constexpr int32_t kMsPorTick = 66;
    // How long Tocar sleeps between looks at the header.
    static constexpr uint32_t kEsperaCabeceraMs = 10;

    // The player reads through sources of that maker and draws on that device (none: it keeps
    // no textures); the device and its system change at a restore.
    CReproductorCinematica(TCrearFuenteCinematica crearFuente, CRenderDevice* renderDevice,
                           plat::GfxSystem* sistema);
    ~CReproductorCinematica() override;
    CReproductorCinematica(const CReproductorCinematica&) = delete;
    CReproductorCinematica& operator=(const CReproductorCinematica&) = delete;

    // Ends what it played and starts reading the file. 0; 1 when no source can be made. A file
    // that cannot be opened is not reported here: the player then never becomes ready.
    [[nodiscard]] int32_t Init(const char* fichero, CRenderDevice* nuevoDevice,
                               plat::GfxSystem* nuevoSistema);
    // Frees the blocks, objects and textures and the source; nothing when not started.
    void End();

    // Waits for the header and the first animation block (reading in the foreground meanwhile),
    // then plays. Returns without playing when the file gives no header or its blocks fail.
    void Tocar() override;
    // The first animation block is there (and stays until End).
    bool IsLista() const { return actual != nullptr; }
    // Once per world tick: the clock runs while playing; the block reading moves on.
    void Actualizar() override;
    // The frame's place within the tick, 0 to 1.
    void PonerInterpolacion(float fraccion);
    // Draws the current block's objects at the frame's time, moving to later blocks as their time
    // comes (waiting for a block that is late).
    void Dibujar(CRenderContext* contexto);

    // --- the world's service ---
    void ActualizarInterpolado(float a, float /*b*/) override { PonerInterpolacion(a); }
    void Render(IRenderContext* contexto) override;
    bool EstaLista() const override { return IsLista(); }
    [[nodiscard]] int32_t Abrir(const char* fichero) override;

    // --- device loss ---
    void Liberar() override;
    // Rebuilds the textures from the kept texture block on the new device; 0.
    [[nodiscard]] int32_t Restaurar(CRenderDevice& nuevoDevice,
                                    plat::GfxSystem& nuevoSistema) override;

    EEstado DarEstado() const { return estado; }
    bool EstaTocando() const { return tocando; }
    int32_t DarReloj() const { return reloj; }
    int32_t DarIndiceActual() const { return indiceActual; }
    int32_t DarBloquesCargados() const { return bloquesCargados; }
    const TBloqueAnimacion* DarBloqueActual() const { return actual.get(); }
    const std::vector<TMallaAnimada>& DarObjetos() const { return objetos; }
    const std::vector<std::unique_ptr<CTextura>>& DarTexturas() const { return texturas; }

private:
    // One step of the block state machine; nothing unless idle or the requested block is in.
    void Avanzar();
    void TomarCabecera();
    void TomarTexturas();
    void TomarObjetos();
    void TomarAnimacion();
    // The block after the current one is not read yet and the header announces it.
    bool PuedePedir() const;
    void PedirSiguiente();
    // Stops reading and playing for good; what was drawn so far is no longer drawn.
    void Terminar();
    // Runs the state machine until the condition holds or playback ends.
    template <class Condicion>
    void AvanzarHasta(Condicion hecho);
    // The textures made or filled again from the kept texture block; false for a damaged block.
    [[nodiscard]] bool ConstruirTexturas();
    // Moves to the block whose time holds t, while later blocks exist; false when that ended
    // playback.
    [[nodiscard]] bool PasarBloques(int32_t t);
    void DibujarObjeto(CRenderContext* contexto, size_t i, int32_t t);

    TCrearFuenteCinematica crearFuente = nullptr;
    bool iniciado = false;
    std::unique_ptr<IFuenteCinematica> fuente;
    EEstado estado = ESTADO_CABECERA;
    CRenderDevice* renderDevice = nullptr;
    plat::GfxSystem* sistema = nullptr;
    std::vector<std::unique_ptr<CTextura>> texturas;
    std::vector<TMallaAnimada> objetos;
    int32_t numBloques = 0;
    int32_t bloquesCargados = -1;
    int32_t indiceActual = -1;
    int32_t reloj = 0;
    IFuenteCinematica::TBloque bloqueTexturas;
    int32_t desplazamiento = 0;
    bool tocando = false;
    std::unique_ptr<TBloqueAnimacion> siguiente;
    std::unique_ptr<TBloqueAnimacion> actual;
};
