/*
 * Maps file names to loaded textures, with two structures over the same entries: the vector owns
 * them in load order and the hash table finds them by name. CargarTextura answers from the table
 * or loads through CargarDeFichero, which Restaurar also uses to refill the existing entries after
 * a device loss. Init must succeed before anything can be loaded.
 */
#include "render/textures/CacheTexturas.h"

#include "render/device/ServiciosRestauracion.h"
#include "render/device/Textura.h"
#include "render/textures/CreadorTexturas.h"
#include "render/textures/GestorTexturas.h"

namespace {

constexpr int kNumCubetas = 100;

}  // namespace

CCacheTexturas::CCacheTexturas() = default;

CCacheTexturas::~CCacheTexturas() {
    End();
}

int CCacheTexturas::Init(CLectorImagenes* nuevoLector, CRenderDevice* dispositivo,
                         plat::GfxSystem* directDraw, uint32_t nuevasOpciones) {
    End();
    // On failure the table is released directly, because End does nothing while iniciada is false.
    if (indice.Init(kNumCubetas) != 0 || Registrar(dispositivo, directDraw) != 0) {
        indice.Liberar();
        return 1;
    }
    lector = nuevoLector;
    opciones = nuevasOpciones;
    iniciada = true;
    return 0;
}

void CCacheTexturas::End() {
    if (!iniciada) {
        return;
    }
    // The table holds plain pointers into these entries, so the two are always emptied together.
    entradas.clear();
    indice.Liberar();
    Desregistrar();
    iniciada = false;
}

TEntradaCacheTextura* CCacheTexturas::Buscar(const char* nombre) const {
    return indice.BuscarElemento(nombre);
}

int CCacheTexturas::CargarTextura(const char* nombre, bool color32, bool alfa1Basta,
                                  CTextura** textura, bool sinMipmaps) {
    if (textura == nullptr) {
        return 1;
    }
    *textura = nullptr;
    if (!iniciada || nombre == nullptr || nombre[0] == '\0') {
        return 1;
    }
    // A hit ignores the other arguments: the texture keeps the colour, alpha and mipmap choices of
    // its first load.
    if (const TEntradaCacheTextura* cargada = Buscar(nombre)) {
        *textura = cargada->textura.get();
        return 0;
    }
    auto entrada = std::make_unique<TEntradaCacheTextura>();
    entrada->textura = std::make_unique<CTextura>();
    entrada->nombre = nombre;
    entrada->color32 = color32;
    entrada->alfa1Basta = alfa1Basta;
    // Entries are never removed one by one, so this number stays equal to the entry's position in
    // the vector.
    entrada->indiceCreacion = int32_t(entradas.size());
    entrada->sinMipmaps = sinMipmaps;
    // A file that fails leaves no entry, so a later request tries it again.
    if (CargarDeFichero(*entrada) != 0 || indice.Insertar(nombre, entrada.get()) != 0) {
        return 1;
    }
    *textura = entrada->textura.get();
    // Moving the unique_ptr does not move the entry, so the pointers already given to the table
    // and the caller stay good.
    entradas.push_back(std::move(entrada));
    return 0;
}

int32_t CCacheTexturas::DarIndice(const char* nombre) const {
    const TEntradaCacheTextura* entrada = Buscar(nombre);
    return entrada != nullptr ? entrada->indiceCreacion : -1;
}

int CCacheTexturas::CargarDeFichero(TEntradaCacheTextura& entrada) {
    // Counts as success so that the entry is kept with its name and options; Restaurar can then
    // load it once a device is there.
    if (!PuedeCargar()) {
        return 0;
    }
    SumarProgresoPantallaCarga(1);
    CGestorTexturas& estadistica = *DarGestorTexturas();
    // Taken before the load so that it can be put back for the second level.
    const int32_t categoria = estadistica.DarCategoria();
    const uint32_t colocacion = (opciones & kCacheMemoriaSistema) != 0 ? kTexturaMemoriaSistema : 0;
    if (DarCreador()->CargarTexturaDeFichero(entrada.nombre.c_str(), lector, entrada.color32,
                                             entrada.alfa1Basta, colocacion,
                                             entrada.textura.get()) != 0) {
        return 1;
    }
    if (entrada.sinMipmaps || (opciones & kCacheSinMipmaps) != 0) {
        return 0;
    }
    // The second level creates the texture again: it counts under the category the first did.
    estadistica.PonerCategoria(categoria);
    const int resultado = DarCreador()->GenerarMipMaps(entrada.textura.get());
    // A texture that gets no second level would otherwise hand the category to the next one.
    estadistica.PonerCategoria(TEXTURA_MISC);
    return resultado;
}

void CCacheTexturas::Liberar() {
    // Only the surfaces go. The CTextura objects and entries stay, so pointers handed out by
    // CargarTextura still point to live objects and Restaurar knows what to load.
    for (const auto& entrada : entradas) {
        entrada->textura->Liberar();
    }
    DesenlazarCreador();
}

int32_t CCacheTexturas::Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) {
    if (EnlazarCreador(dispositivo, sistema) != 0) {
        return 1;
    }
    // The first failure ends the restore; entries after it are not tried.
    for (const auto& entrada : entradas) {
        AvanzarPantallaRestauracion();
        if (CargarDeFichero(*entrada) != 0) {
            return 1;
        }
    }
    return 0;
}
