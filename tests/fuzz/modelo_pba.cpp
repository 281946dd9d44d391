// Arbitrary bytes read as a model (.pba) on the recording graphics backend, with the sample
// textures beside it: no file may crash the loader, leak or trip a sanitizer. A model that loads
// answers its queries over every mesh and sub-mesh, draws every mesh while its first animation
// plays and blends into the last, and is released again.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine3d/models/DespachoMallas.h"
#include "engine3d/models/LectorPTX.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/models/ObjetoGrafico.h"
#include "render/textures/CacheTexturas.h"
#include "tests/render/draw/PantallaPrueba.h"
#include "tools/ModelosMuestra.h"

namespace {

// One display, texture cache and folder (with the sample models and textures) for the whole run;
// the folder goes when the run ends.
struct TCarpeta {
    std::string raiz = "/tmp/varnholt_fuzz_modelos_" + std::to_string(::getpid()) + "/";
    ~TCarpeta() {
        std::error_code error;
        std::filesystem::remove_all(raiz, error);
    }
};

struct TEntorno {
    prueba::CPantallaPrueba pantalla;
    CLectorPTX lector;
    CCacheTexturas cache;
    std::string carpeta;
};

TEntorno* Entorno() {
    static TEntorno* entorno = [] {
        auto* nuevo = new TEntorno;
        static TCarpeta carpeta;
        nuevo->carpeta = carpeta.raiz + modelos_muestra::kCarpetaModelos + "/";
        std::string error;
        if (nuevo->pantalla.IniciarGrabacion(64, 48) != 0 ||
            !modelos_muestra::GenerarModelos(carpeta.raiz, error) ||
            nuevo->cache.Init(&nuevo->lector, nuevo->pantalla.DarRenderDevice(),
                              nuevo->pantalla.display.DarDirectDraw(), 0) != 0) {
            return static_cast<TEntorno*>(nullptr);
        }
        return nuevo;
    }();
    return entorno;
}

void Consultar(CModelo& modelo) {
    for (int32_t objeto = 0; objeto < modelo.DarNumObjetos(); objeto++) {
        (void)modelo.TieneSubmallasOpacas(objeto);
        (void)modelo.TieneSubmallasTransparentes(objeto);
        (void)modelo.TieneSubmallasEnMemoria(objeto);
        for (int32_t s = 0; s < modelo.DarNumSubmallas(objeto); s++) {
            (void)modelo.DarEstadoSubmalla(objeto, s);
            (void)modelo.DarNumVariantes(objeto, s);
        }
    }
    (void)modelo.UsaUnaTextura();
    (void)modelo.DarNumObjetosConBuffer();
}

void Dibujar(CModelo& modelo, CRenderContext& contexto) {
    CObjetoGrafico objeto;
    (void)objeto.Init(&modelo, nullptr);
    objeto.PonerTransformacion(TCuaternion{}, CrearVector3(0, 0, 5));
    objeto.PonerAnimacion(0, 0, true, 1.0f);
    objeto.MezclarAnimacion(modelo.DarNumAnimaciones() - 1, 0, false, 1, 10, 1.0f);
    for (int32_t i = 0; i < modelo.DarNumObjetos(); i++) {
        objeto.PonerObjeto(i);
        objeto.ActualizarAnimacion(3);
        (void)DibujarInstancia(&objeto.DarInstancia(), &contexto, kFiltroTodas);
        (void)DibujarInstanciaColor(&objeto.DarInstancia(), &contexto, 0x80FFFFFF, kFiltroTodas);
    }
    objeto.DarInstancia().End();
    plat::RecordingGfx::Log().clear();
    prueba::Dibujos().clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    TEntorno* entorno = Entorno();
    if (entorno == nullptr) {
        return 0;
    }
    {
        std::ofstream salida(entorno->carpeta + "fuzz.pba", std::ios::binary | std::ios::trunc);
        salida.write(reinterpret_cast<const char*>(datos), std::streamsize(tamano));
    }
    CModelo modelo;
    if (CargarModeloPBA(&modelo, entorno->carpeta.c_str(), "fuzz", &entorno->cache,
                        entorno->pantalla.DarRenderDevice(),
                        entorno->pantalla.display.DarDirectDraw(), nullptr,
                        int32_t(tamano % 8)) == 0) {
        Consultar(modelo);
        Dibujar(modelo, entorno->pantalla.contexto);
    }
    modelo.End();
    return 0;
}
