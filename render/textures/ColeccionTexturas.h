#pragma once
// A few pictures by name for the screens that draw them so (loading screens, some menus and
// interface screens): each file is loaded once, kept in load order and found by its exact name;
// as a device resource the collection loads every picture again from its file after a loss.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/TablaHash.h"
#include "render/textures/RecursoTexturas.h"

class CImagen;
class CLectorImagenes;
class CRenderContext;

// One picture and what it was loaded with.
struct TEntradaColeccion {
    uint32_t flags = 0;  // the load flags of CImagen
    std::unique_ptr<CImagen> imagen;
    std::string nombre;
};

class CColeccionTexturas : public CRecursoTexturas {
public:
    CColeccionTexturas();
    ~CColeccionTexturas() override;
    CColeccionTexturas(const CColeccionTexturas&) = delete;
    CColeccionTexturas& operator=(const CColeccionTexturas&) = delete;

    // Empties the collection, binds a new creator when the device can draw and registers with
    // the render device. 0, or 1 (nothing is then kept).
    [[nodiscard]] int Init(CLectorImagenes* lector, CRenderDevice* dispositivo,
                           plat::GfxSystem* directDraw);
    // Destroys every picture, unbinds the creator and unregisters.
    void End();

    // The picture of that name: the one already loaded (with the flags of its first load),
    // else a new one loaded now. 0 with the picture; the load's failure with none and no entry.
    [[nodiscard]] int Cargar(const char* nombre, bool color32, bool alfa8, bool alfa1,
                             CImagen** imagen);
    // The picture of a name held, or null.
    CImagen* Buscar(const char* nombre) const;

    // The picture of the name in white: at its size, stretched, or cut to a screen rectangle;
    // nothing for a name the collection does not hold.
    void Dibujar(const char* nombre, float x, float y, CRenderContext* contexto) const;
    void DibujarEscalada(const char* nombre, float x0, float y0, float x1, float y1,
                         CRenderContext* contexto) const;
    void DibujarRecortada(const char* nombre, float x, float y, float izquierda, float arriba,
                          float derecha, float abajo, CRenderContext* contexto) const;

    // Forgets the picture of the name, or that picture, and destroys it.
    void Quitar(const char* nombre);
    void QuitarImagen(const CImagen* imagen);

    void Liberar() override;
    // Binds the creator again and reloads every picture, stopping at the first failure.
    [[nodiscard]] int32_t Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) override;

    bool EstaCargada() const { return cargada; }
    int32_t DarNumImagenes() const { return int32_t(entradas.size()); }

private:
    [[nodiscard]] int CargarEntrada(TEntradaColeccion& entrada);

    bool cargada = false;
    std::vector<std::unique_ptr<TEntradaColeccion>> entradas;  // in load order
    CTablaHash<TEntradaColeccion*> indice;
    CLectorImagenes* lector = nullptr;
};
