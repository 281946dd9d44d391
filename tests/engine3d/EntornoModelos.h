#pragma once
// What the model tests share: a recording display with a context in a scene (every draw kept),
// the model texture cache over a temporary folder holding the sample textures, and the loading
// of a model written from records into that folder. Small models of every mesh kind on a
// two-bone skeleton are built here for the cases to change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ZipFixture.h"
#include "engine3d/models/LectorPTX.h"
#include "engine3d/models/Modelo.h"
#include "render/device/DisplayDevice.h"
#include "render/device/ServiciosRestauracion.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/CacheTexturas.h"
#include "render/textures/GestorTexturas.h"
#include "render/textures/GestorTexturasFuego.h"
#include "../tools/ModelosMuestra.h"

namespace prueba {

// Counts the loading screen's steps and progress.
class CPantallaCargaContada : public IServiciosRestauracion {
public:
    void EmpezarPantallaRestauracion(int32_t) override {}
    void AvanzarPantallaRestauracion() override {}
    void TerminarPantallaRestauracion() override {}
    void AvisarModoAplicacion() override {}
    void SumarProgresoPantallaCarga(int32_t cantidad) override { progreso += cantidad; }
    void AvanzarPantallaCarga() override { pasos++; }
    int32_t progreso = 0;
    int32_t pasos = 0;
};

// Vertices of one kind-1 sub-mesh in its order: a quad of two triangles of the colour.
inline pba::TSubmallaPBA Cuadrado(int32_t material, int32_t tipoMaterial, uint32_t color,
                                  float lado = 1.0f) {
    pba::TSubmallaPBA s;
    s.material = material;
    s.tipoMaterial = tipoMaterial;
    s.indices = {0, 1, 2, 0, 2, 3};
    s.vertices = {{0, lado, 0, 0, 0, -1, color, 0, 0},
                  {lado, lado, 0, 0, 0, -1, color, 1, 0},
                  {lado, 0, 0, 0, 0, -1, color, 1, 1},
                  {0, 0, 0, 0, 0, -1, color, 0, 1}};
    return s;
}

// A model of two bones "raiz" and "punta" (one unit up the y axis from the root) with a rigid
// mesh "raiz" on the root and the sample materials.
inline pba::TModeloPBA ModeloBase() {
    pba::TModeloPBA modelo;
    modelo.nombre = "prueba";
    modelo.materiales = modelos_muestra::Materiales();
    modelo.huesos = {{"raiz", -1, TCuaternion{}, {0, 0, 0}}, {"punta", 0, TCuaternion{}, {0, 1, 0}}};
    pba::TObjetoPBA rigido;
    rigido.nombre = "raiz";
    rigido.submallas = {Cuadrado(0, 0, 0xFF404040)};
    modelo.objetos.push_back(rigido);
    return modelo;
}

// A kind-3 mesh of sub-meshes of the given vertex counts (triangles over their first three).
inline pba::TObjetoPBA MallaAnimada(const std::vector<int32_t>& cuentas) {
    pba::TObjetoPBA objeto;
    objeto.tipo = kMallaAnimada;
    objeto.nombre = "animada";
    for (int32_t n : cuentas) {
        pba::TSubmallaPBA s;
        s.material = 0;
        s.numVertices = n;
        s.indices = {0, 1, 2};
        for (int32_t i = 0; i < n; i++) {
            const float x = float(objeto.vertices.size());
            objeto.vertices.push_back({x, 0, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0});
        }
        objeto.submallas.push_back(s);
    }
    return objeto;
}

// A kind-4 mesh: one sub-mesh, a triangle on each bone.
inline pba::TObjetoPBA MallaHuesos() {
    pba::TObjetoPBA objeto;
    objeto.tipo = kMallaHuesos;
    objeto.nombre = "huesos";
    pba::TSubmallaPBA s;
    s.material = 1;
    s.indices = {0, 1, 2, 3, 4, 5};
    for (const char* hueso : {"raiz", "punta"}) {
        s.grupos.push_back({hueso, {{0, 0, 0, 0xFFFFFFFF, 0, 0},
                                    {1, 0, 0, 0xFFFFFFFF, 1, 0},
                                    {0, 1, 0, 0xFFFFFFFF, 0, 1}}});
    }
    objeto.submallas.push_back(s);
    return objeto;
}

// A kind-2 mesh: positions on bone 0, one shared with bone 1, a normal on each bone.
inline pba::TObjetoPBA MallaPonderada() {
    pba::TObjetoPBA objeto;
    objeto.tipo = kMallaPonderada;
    objeto.nombre = "ponderada";
    objeto.posiciones = {{0, 0, 0, 1.0f, 0, -1}, {1, 0, 0, 0.25f, 0, -1}, {0, 1, 0, 0.5f, 0, 1}};
    objeto.normales = {{0, 0, -1, 0}, {0, 0, -1, 1}};
    objeto.verticesPonderados = {{0, 0, 0xFFFFFFFF, 0, 0}, {1, 0, 0xFFFFFFFF, 1, 0},
                                 {2, 1, 0xFFFFFFFF, 0, 1}};
    pba::TSubmallaPBA s;
    s.material = 0;
    s.indices = {0, 1, 2};
    objeto.submallas.push_back(s);
    return objeto;
}

class EntornoModelos : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(64, 48), 0);
        DarGestorTexturas()->Reiniciar();
        InstalarServiciosRestauracion(&carga);
        for (const auto& t : modelos_muestra::kTexturas) {
            const auto bytes = pba::EscribirPTX(modelos_muestra::kLadoTextura,
                                                modelos_muestra::kLadoTextura, t.bits,
                                                modelos_muestra::PixelesTextura(t));
            carpeta.Escribir(std::string("TEXTURAS/") + t.material + ".ptx",
                             std::string(bytes.begin(), bytes.end()));
        }
        ASSERT_EQ(cache.Init(&lector, pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw(),
                             0),
                  0);
    }
    void TearDown() override {
        modelo.End();
        fuego.End();
        cache.End();
        InstalarServiciosRestauracion(nullptr);
        DarGestorTexturas()->Reiniciar();
    }

    void PonerFlagsMotor(uint32_t flags) {
        pantalla.display.DarParametrosMotor()->flagsMotor = flags;
    }
    std::string Carpeta() const { return carpeta.Ruta() + "/"; }
    void Escribir(const std::string& nombre, const std::vector<uint8_t>& bytes) {
        carpeta.Escribir(nombre, std::string(bytes.begin(), bytes.end()));
    }
    // Writes the model as "<nombre>.pba" and loads it by that name.
    int Cargar(const pba::TModeloPBA& datos, int32_t flags = 0, const char* nombre = "m") {
        Escribir(std::string(nombre) + ".pba", pba::EscribirPBA(datos));
        return CargarNombre(nombre, flags);
    }
    int CargarNombre(const char* nombre, int32_t flags = 0, bool conFuego = false) {
        return CargarModeloPBA(&modelo, Carpeta().c_str(), nombre, &cache,
                               pantalla.DarRenderDevice(), pantalla.display.DarDirectDraw(),
                               conFuego ? &fuego : nullptr, flags);
    }

    CPantallaPrueba pantalla;
    CPantallaCargaContada carga;
    CarpetaTemporal carpeta;
    CLectorPTX lector;
    CCacheTexturas cache;
    CGestorTexturasFuego fuego;
    CModelo modelo;
};

}  // namespace prueba
