#pragma once
// Test support for the file tests: a private temporary folder, a tiny writer of stored
// (uncompressed) zip archives, so that fixtures need no archiver, and a data root per test.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/SistemaFicheros.h"
#include "tests/CarpetasPrueba.h"

namespace prueba {

// A fresh folder under the system's temporary folder, removed with everything in it.
class CarpetaTemporal {
public:
    CarpetaTemporal() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "varnholtXXXXXX").string();
        if (mkdtemp(plantilla.data())) {
            ruta = plantilla;
        }
    }
    ~CarpetaTemporal() {
        std::error_code ec;
        std::filesystem::remove_all(ruta, ec);
    }
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    const std::string& Ruta() const { return ruta; }
    // The full path of a name under the folder ("/" separated).
    std::string Dentro(const std::string& nombre) const { return ruta + "/" + nombre; }
    // Writes a file (making its folders) with the given bytes.
    void Escribir(const std::string& nombre, const std::string& bytes) const {
        std::filesystem::path destino = Dentro(nombre);
        std::filesystem::create_directories(destino.parent_path());
        std::ofstream(destino, std::ios::binary) << bytes;
    }
    std::string Leer(const std::string& nombre) const {
        std::ifstream entrada(Dentro(nombre), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(entrada), {});
    }

private:
    std::string ruta;
};

// The DOS date and time that every entry of a fixture archive carries: 12/03/2001 14:25:36.
constexpr uint16_t kFechaDos = ((2001 - 1980) << 9) | (3 << 5) | 12;
constexpr uint16_t kHoraDos = (14 << 11) | (25 << 5) | (36 / 2);
constexpr const char* kFechaDosTexto = "12/03/2001 14:25:36";

inline uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Builds a zip archive of stored entries: local headers, the central directory and its end.
class CreadorZip {
public:
    // name uses "/" as a zip does.
    CreadorZip& Anyadir(const std::string& nombre, const std::string& datos) {
        entradas.push_back({nombre, datos, uint32_t(datos.size())});
        return *this;
    }
    // An entry whose headers claim another size than the bytes it holds, as a damaged archive's.
    CreadorZip& AnyadirDeclarando(const std::string& nombre, const std::string& datos,
                                  uint32_t tamanoDeclarado) {
        entradas.push_back({nombre, datos, tamanoDeclarado});
        return *this;
    }

    std::string Bytes() const {
        std::string zip, central;
        for (const Entrada& entrada : entradas) {
            uint32_t desplazamiento = uint32_t(zip.size());
            zip += Cabecera(0x04034b50, entrada, false, 0);
            zip += entrada.nombre + entrada.datos;
            central += Cabecera(0x02014b50, entrada, true, desplazamiento);
            central += entrada.nombre;
        }
        uint32_t inicioCentral = uint32_t(zip.size());
        zip += central;
        Entero32(zip, 0x06054b50);
        Entero16(zip, 0);
        Entero16(zip, 0);
        Entero16(zip, uint16_t(entradas.size()));
        Entero16(zip, uint16_t(entradas.size()));
        Entero32(zip, uint32_t(central.size()));
        Entero32(zip, inicioCentral);
        Entero16(zip, 0);
        return zip;
    }

    void Guardar(const CarpetaTemporal& carpeta, const std::string& nombre) const {
        carpeta.Escribir(nombre, Bytes());
    }

private:
    struct Entrada {
        std::string nombre;
        std::string datos;
        uint32_t declarado;
    };

    static void Entero16(std::string& destino, uint16_t valor) {
        destino += char(valor & 0xff);
        destino += char(valor >> 8);
    }
    static void Entero32(std::string& destino, uint32_t valor) {
        Entero16(destino, uint16_t(valor & 0xffff));
        Entero16(destino, uint16_t(valor >> 16));
    }

    // A local header, or a central directory record with its extra fields.
    static std::string Cabecera(uint32_t firma, const Entrada& entrada, bool central,
                                uint32_t desplazamiento) {
        std::string cabecera;
        Entero32(cabecera, firma);
        if (central) {
            Entero16(cabecera, 20);  // made by
        }
        Entero16(cabecera, 10);  // needed to extract
        Entero16(cabecera, 0);   // flags
        Entero16(cabecera, 0);   // stored
        Entero16(cabecera, kHoraDos);
        Entero16(cabecera, kFechaDos);
        Entero32(cabecera, Crc32(entrada.datos));
        Entero32(cabecera, entrada.declarado);
        Entero32(cabecera, entrada.declarado);
        Entero16(cabecera, uint16_t(entrada.nombre.size()));
        Entero16(cabecera, 0);  // extra field
        if (central) {
            Entero16(cabecera, 0);  // comment
            Entero16(cabecera, 0);  // disk
            Entero16(cabecera, 0);  // internal attributes
            Entero32(cabecera, 0);  // external attributes
            Entero32(cabecera, desplazamiento);
        }
        return cabecera;
    }

    std::vector<Entrada> entradas;
};

}  // namespace prueba

namespace prueba {

// A data root of its own for each test. The archive reader plugin comes from the build's bin
// folder, or from nowhere (an empty program folder) to run without it.
class ConRaizDatos : public ::testing::Test {
protected:
    void TearDown() override {
        CerrarArchivos();
        PonerCarpetaPrograma(nullptr);
        PonerRaizDatos("");
    }
    // Opens the data root with or without the plugin.
    void Abrir(bool conLector) {
        PonerCarpetaPrograma(conLector ? VARNHOLT_BIN : vacia.Ruta().c_str());
        ASSERT_EQ(AbrirArchivos(raiz.Ruta().c_str()), 0);
        ASSERT_EQ(HayLectorArchivos(), conLector);
    }
    // The root-prefixed form of a name, as the program builds it.
    std::string Absoluto(const std::string& nombre) const { return raiz.Ruta() + "\\" + nombre; }

    CarpetaTemporal raiz;
    CarpetaTemporal vacia;
};

}  // namespace prueba
