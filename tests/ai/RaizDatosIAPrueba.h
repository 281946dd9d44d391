#pragma once
// What the tests of the AI parameter files share: a data root of the test's own in the temporary
// folder, made current for the test and put back after it; message boxes caught instead of
// shown; small data files written into it with the CRLF line ends of the real ones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/SistemaFicheros.h"
#include "tests/base/EscritorioPrueba.h"

class RaizDatosIAPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        carpeta = std::filesystem::temp_directory_path() /
                  ("varnholt_ia_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(carpeta / "Def");
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz ? raiz : "";
        PonerRaizDatos(carpeta.c_str());
    }
    void TearDown() override {
        PonerRaizDatos(raizAnterior.c_str());
        std::error_code error;
        std::filesystem::remove_all(carpeta, error);
    }

    // Writes the text (lines ended by "\n") under the root with CRLF line ends; the name is
    // relative to the root, with "/" between folders.
    void Escribir(const std::string& nombre, const std::string& texto) {
        std::string crlf;
        for (char c : texto) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        const std::filesystem::path ruta = carpeta / nombre;
        std::filesystem::create_directories(ruta.parent_path());
        FILE* f = std::fopen(ruta.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(std::fwrite(crlf.data(), 1, crlf.size(), f), crlf.size());
        EXPECT_EQ(std::fclose(f), 0);
    }

    CEscritorioPrueba escritorio;
    std::filesystem::path carpeta;

private:
    std::string raizAnterior;
};
