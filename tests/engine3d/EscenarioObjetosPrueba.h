#pragma once
// What the map-object tests share: the visual scenery on a recording display over a data root
// holding the effect textures, the sample terrain and the sample decoration under "OBJMAPA\",
// with helpers that write more models and object maps there and look at the map from above.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EscenarioPrueba.h"
#include "../tools/AguaMuestra.h"
#include "../tools/EfectosEscenarioMuestra.h"
#include "../tools/MapaObjetosMuestra.h"
#include "../tools/ParticulasFxMuestra.h"
#include "../tools/TerrenoMuestra.h"
#include "base/EscritorioPrueba.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"
#include "world/AlturasTerreno.h"

namespace prueba {

using mapa_objetos_muestra::TEntradaMapaObjetos;

class EscenarioObjetosPrueba : public EscenarioPrueba {
protected:
    bool GenerarDatos(std::string& error) override {
        return agua_muestra::GenerarAgua(carpeta.Ruta(), error) &&
               mapa_objetos_muestra::GenerarMapaObjetos(carpeta.Ruta(), error);
    }
    void SetUp() override {
        EscenarioPrueba::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(escenario.Init(&pantalla.display, 66, false), 0);
    }

    int32_t CargarTerreno() {
        if (LeerAlturasTerreno(escenario_muestra::kFicheroTerreno, &alturas) != 0) {
            return -1;
        }
        return escenario.CargarEscenarioVisual(escenario_muestra::kFicheroTerreno, 0);
    }
    void EscribirModelo(const std::string& nombre, const pba::TModeloPBA& modelo) {
        const auto bytes = pba::EscribirPBA(modelo);
        carpeta.Escribir("OBJMAPA/" + nombre + ".pba", std::string(bytes.begin(), bytes.end()));
    }
    void EscribirBytes(const std::string& nombre, const std::vector<uint8_t>& bytes) {
        carpeta.Escribir(nombre, std::string(bytes.begin(), bytes.end()));
    }
    // Writes the object map as "mapa.mob" and loads it.
    int CargarMapa(const std::vector<TEntradaMapaObjetos>& entradas, int32_t version = 1) {
        EscribirBytes("mapa.mob", mapa_objetos_muestra::BytesMapaObjetos(entradas, version));
        return escenario.CargarMapaObjetos("mapa.mob");
    }
    // The camera high over (x, z) looking straight down, so a small area fills the view.
    void MirarDesdeArriba(float x, float z, float alto = 30.0f) {
        ASSERT_EQ(pantalla.contexto.DarVista()->MirarDesde(CrearVector3(x, alto, z - 0.01f),
                                                           CrearVector3(x, 0, z),
                                                           CrearVector3(0, 0, 1)),
                  0);
        (void)pantalla.contexto.Activar(false, 0, false, 1.0f);
    }
    void Dibujar(int32_t flags = 0) {
        plat::RecordingGfx::Log().clear();
        Dibujos().clear();
        escenario.Render(&pantalla.contexto, flags);
    }
    int32_t NumFijos() const { return int32_t(escenario.DarRegistro().DarFijos().size()); }
};

}  // namespace prueba
