#pragma once
// The shared resources of one user of the GUI (the interface, the menus): fonts, pictures,
// textures, animated bitmaps and styles by name. The first request of a name loads it, later ones
// share it, each release gives back one reference and the last one frees it. Names are upper-cased,
// so letter case never makes two entries. Paths and style descriptions come from a layout reader;
// pictures and textures are loaded again after the device is lost, fonts look after themselves.
#include <cstdint>

#include "base/Lista.h"
#include "render/textures/LectorImagenes.h"
#include "render/textures/RecursoTexturas.h"

class CBitmapAnimado;
class CColeccionTexturas;
class CEstiloGUI;
class CFuente;
class CImagen;
class CLectorGUI;
class CRecursoEstilo;
class CRecursoGUI;
class CTextura;

class CGestorRecursosGUI : public CRecursoTexturas {
public:
    CGestorRecursosGUI() = default;
    ~CGestorRecursosGUI() override { End(); }
    CGestorRecursosGUI(const CGestorRecursosGUI&) = delete;
    CGestorRecursosGUI& operator=(const CGestorRecursosGUI&) = delete;

    // Keeps the reader (not owned; null: names are paths and styles are empty), and with a render
    // device creates its texture creator, binds it when the device can draw and registers for the
    // device's loss. Without a device nothing is loaded but styles. 0, or 1 when the creator
    // cannot be bound (nothing is then kept).
    [[nodiscard]] int32_t Init(CLectorGUI* lector, CRenderDevice* renderDevice,
                               plat::GfxSystem* directDraw);
    // Frees every entry whatever its count (styles first, so theirs come back before the other
    // caches empty) and unregisters. Nothing when not initialised.
    void End();
    bool EstaIniciado() const { return iniciado; }

    // The shared data of the name, one more reference; null for an empty name or a failed load.
    CFuente* DarFuente(const char* nombre);
    // The blend of the first request is the one the picture keeps.
    CImagen* DarImagen(const char* nombre, bool alfa);
    CTextura* DarTextura(const char* nombre);
    CBitmapAnimado* DarBitmapAnimado(const char* nombre);
    // A style without a description is empty (no colours, no resources), and still shared.
    CEstiloGUI* DarEstilo(const char* nombre);
    CEstiloGUI* BuscarEstilo(const char* nombre) { return DarEstilo(nombre); }

    // Give back one reference of the entry holding the data; nothing when none does.
    void LiberarFuente(const CFuente* fuente);
    void LiberarImagen(const CImagen* imagen);
    void LiberarTextura(const CTextura* textura);
    void LiberarBitmapAnimado(const CBitmapAnimado* bitmap);
    void LiberarEstilo(const CEstiloGUI* estilo);

    // The style of the name (made when needed) shows the picture of that name from now on, loaded
    // with the style's F_ALPHABLENDIMG; the style keeps it until it is freed or redefined.
    static void DefinirEstiloGUI(CGestorRecursosGUI* gestor, const char* nombreEstilo,
                                 const char* nombreImagen);
    // The same with a picture the collection holds under the key; the manager does not count it.
    static void DefinirEstiloGUIConImagen(CGestorRecursosGUI* gestor,
                                          const CColeccionTexturas* imagenes,
                                          const char* nombreEstilo, const char* clave);

    // Device loss: pictures and textures let go of their device objects, then the creator.
    void Liberar() override;
    // Device back: the creator binds again and every picture and texture loads again. 0, or the
    // creator's failure.
    [[nodiscard]] int32_t Restaurar(CRenderDevice& renderDevice, plat::GfxSystem& sistema) override;

    CLectorGUI* DarLector() const { return lector; }
    using CRecursoTexturas::DarRenderDevice;
    plat::GfxSystem* DarDirectDraw() const { return directDraw; }
    CLectorImagenes* DarLectorImagenes() { return &lectorImagenes; }
    // The creator to load with while the device can draw; null otherwise.
    CCreadorTexturas* DarCreadorListo() const { return PuedeCargar() ? DarCreador() : nullptr; }
    // Entries of each cache, for the debug view and the tests.
    int32_t DarNumFuentes() const { return fuentes.DarNumElementos(); }
    int32_t DarNumEstilos() const { return estilos.DarNumElementos(); }
    int32_t DarNumImagenes() const { return imagenes.DarNumElementos(); }
    int32_t DarNumTexturasCache() const { return texturas.DarNumElementos(); }
    int32_t DarNumBitmapsAnimados() const { return bitmaps.DarNumElementos(); }

private:
    using TCache = CLista<CRecursoGUI*>;
    // How a cache makes a new entry of its kind.
    using TCrearRecurso = CRecursoGUI* (*)(CGestorRecursosGUI* gestor, const char* nombre,
                                           bool alfa);

    // The data of the entry of the name in the cache, made and loaded on a miss; null on failure.
    void* Dar(TCache& cache, const char* nombre, TCrearRecurso crear, bool alfa);
    // Gives back one reference of the entry whose data it is.
    // The style's picture: the named one counted here, or the collection's under that key.
    void PonerImagenEstilo(const char* nombreEstilo, const char* nombreImagen,
                           const CColeccionTexturas* coleccion);
    static void Soltar(TCache& cache, const void* datos);
    static void Destruir(TCache& cache, TCache::TNodo* nodo);
    // The entry of the cache whose data it is; null when none.
    static TCache::TNodo* NodoDe(const TCache& cache, const void* datos);
    // Unreferenced entries first, while any go; then every other one.
    static void Vaciar(TCache& cache);
    // Pictures and textures: the device objects let go, or loaded again.
    void LiberarDispositivo(TCache& cache);
    void Recargar(TCache& cache);

    bool iniciado = false;
    CLectorGUI* lector = nullptr;
    plat::GfxSystem* directDraw = nullptr;
    TCache fuentes;
    TCache estilos;
    TCache imagenes;
    TCache texturas;
    TCache bitmaps;
    CLectorImagenes lectorImagenes;
};
