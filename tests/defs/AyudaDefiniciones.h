#pragma once
// What the definition tests share: a registry emptied around each test, message boxes caught
// instead of shown, and small definition files written on the fly with the CRLF line ends of
// the real ones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Escritorio.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "tests/CarpetasPrueba.h"

// A desktop that keeps the text of every box instead of showing it.
class CEscritorioMensajes : public CEscritorio {
public:
    explicit CEscritorioMensajes(std::vector<std::string>* mensajes) : mensajes(mensajes) {}
    TRespuestaCaja MostrarCaja(const TCajaMensaje& caja) override {
        mensajes->push_back(caja.texto);
        return TRespuestaCaja::Aceptar;
    }

private:
    std::vector<std::string>* mensajes;
};

class DefinicionesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstalarEscritorio(&escritorio);
        ReiniciarDefiniciones();
        carpeta = std::filesystem::temp_directory_path() /
                  ("varnholt_defs_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(carpeta);
    }
    void TearDown() override {
        LiberarDefiniciones();
        LiberarFormaciones();
        InstalarEscritorio(nullptr);
        std::error_code error;
        std::filesystem::remove_all(carpeta, error);
    }

    // Writes the text (lines ended by "\n") with CRLF line ends; returns the file's full path.
    std::string Escribir(const std::string& nombre, const std::string& texto) {
        std::string crlf;
        for (char c : texto) {
            if (c == '\n') {
                crlf += '\r';
            }
            crlf += c;
        }
        const std::filesystem::path ruta = carpeta / nombre;
        FILE* f = std::fopen(ruta.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fwrite(crlf.data(), 1, crlf.size(), f);
            std::fclose(f);
        }
        return ruta.string();
    }

    bool HayMensaje(const std::string& texto) const {
        for (const std::string& m : mensajes) {
            if (m == texto) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> mensajes;
    CEscritorioMensajes escritorio{&mensajes};
    std::filesystem::path carpeta;
};

// The folder of the fixtures of the definition tests.
inline std::string CarpetaFixtures() {
    return std::string(VARNHOLT_FIXTURES) + "/defs";
}
