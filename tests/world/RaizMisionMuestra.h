#pragma once
// A data root of a test's own for the sample mission: the generated scenario, and from the data
// tree the mission with its script and what they read besides. The root is set while the object
// lives; when it goes, the root before it comes back and the folder is removed.
#include <filesystem>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "../tools/EscenarioMuestra.h"
#include "base/SistemaFicheros.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/ArchivoPrueba.h"

class CRaizMisionMuestra {
public:
    // The folder is named after the prefix and the running test; the data tree's files named
    // besides are copied too.
    explicit CRaizMisionMuestra(const char* prefijo,
                                std::initializer_list<const char*> otros = {}) {
        const char* anterior = DarRaizDatos();
        raizAnterior = anterior ? anterior : "";
        raiz = prueba::RutaTemporal(
            prefijo, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(raiz);
        std::string error;
        lista = escenario_muestra::GenerarEscenarioMuestra(raiz, error);
        EXPECT_TRUE(lista) << error;
        for (const char* fichero : kFicheros) {
            Copiar(fichero);
        }
        for (const char* fichero : otros) {
            Copiar(fichero);
        }
        PonerRaizDatos(raiz.c_str());
    }
    ~CRaizMisionMuestra() {
        PonerRaizDatos(raizAnterior.c_str());
        std::error_code codigo;
        std::filesystem::remove_all(raiz, codigo);
    }
    CRaizMisionMuestra(const CRaizMisionMuestra&) = delete;
    CRaizMisionMuestra& operator=(const CRaizMisionMuestra&) = delete;

    // Whether the scenario was written.
    bool Lista() const { return lista; }
    const std::string& DarRaiz() const { return raiz; }

private:
    void Copiar(const char* fichero) const {
        const std::filesystem::path destino = std::filesystem::path(raiz) / fichero;
        std::error_code codigo;
        std::filesystem::create_directories(destino.parent_path(), codigo);
        std::filesystem::copy_file(std::filesystem::path(VARNHOLT_DATA) / fichero, destino,
                                   std::filesystem::copy_options::overwrite_existing, codigo);
        EXPECT_FALSE(codigo) << "data tree file " << fichero << ": " << codigo.message();
    }

    static constexpr const char* kFicheros[] = {
        "Misiones/Romanos/Romanos01.MSS",
        "Misiones/Romanos/Romanos01.scr",
        "Def/Funciones.h",
        "Def/DefAgrupamientos.dat",
        // A saved game's AI data reads the troop types and combat parameter sets again; without
        // them it does not load.
        "Def/defTipoTropas.dat",
        "Def/ParamsCombate.dat",
    };

    std::string raizAnterior;
    std::string raiz;
    bool lista = false;
};
