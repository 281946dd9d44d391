#pragma once
// The sample data tree's picture of widget cells, "Imagenes\WidgetsGUI.tga": cells of 16 by 16
// texels. Row 0 holds a slider's parts in the order the slider draws them (decrease end, increase
// end, track, thumb); row 1 a check box unchecked and checked, a button face and the same face
// pressed. Drawn in white and greys, so styles tint them with their colours.
//
// Header only, so the generator program and the tests share it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/Fichero.h"
#include "base/ImagenTga.h"

namespace widgets_muestra {

constexpr int32_t kLadoCelda = 16;
constexpr int32_t kColumnas = 4;
constexpr int32_t kFilas = 2;
constexpr int32_t kAncho = kLadoCelda * kColumnas;
constexpr int32_t kAlto = kLadoCelda * kFilas;
constexpr const char* kFichero = "Imagenes/WidgetsGUI.tga";

constexpr uint32_t kClaro = 0xFFFFFFFF;
constexpr uint32_t kMedio = 0xFFB0B0B0;
constexpr uint32_t kOscuro = 0xFF606060;
constexpr uint32_t kFondo = 0xFF404040;

// The pixels of the sheet, ARGB, top row first.
class CHoja {
public:
    CHoja() : pixeles(size_t(kAncho) * kAlto, 0) {}

    void Poner(int32_t celda, int32_t fila, int32_t px, int32_t py, uint32_t color) {
        pixeles[size_t(fila * kLadoCelda + py) * kAncho + size_t(celda * kLadoCelda + px)] = color;
    }
    // A bevelled block: light top and left edges, dark bottom and right ones.
    void Bloque(int32_t celda, int32_t fila, uint32_t cuerpo, bool hundido) {
        for (int32_t py = 0; py < kLadoCelda; py++) {
            for (int32_t px = 0; px < kLadoCelda; px++) {
                const bool arribaIzquierda = px == 0 || py == 0;
                const bool abajoDerecha = px == kLadoCelda - 1 || py == kLadoCelda - 1;
                uint32_t color = cuerpo;
                if (arribaIzquierda) color = hundido ? kOscuro : kClaro;
                if (abajoDerecha) color = hundido ? kClaro : kOscuro;
                Poner(celda, fila, px, py, color);
            }
        }
    }
    // A filled triangle pointing left (izquierda) or right, centred in the cell.
    void Flecha(int32_t celda, bool izquierda) {
        Bloque(celda, 0, kMedio, false);
        for (int32_t paso = 0; paso < 5; paso++) {
            const int32_t px = izquierda ? 5 + paso : 10 - paso;
            for (int32_t py = 8 - paso; py <= 8 + paso; py++) {
                Poner(celda, 0, px, py, kFondo);
            }
        }
    }
    void Pista(int32_t celda) {
        for (int32_t py = 0; py < kLadoCelda; py++) {
            for (int32_t px = 0; px < kLadoCelda; px++) {
                Poner(celda, 0, px, py, py == 7 || py == 8 ? kOscuro : kFondo);
            }
        }
    }
    void Casilla(int32_t celda, bool marcada) {
        Bloque(celda, 1, kFondo, true);
        for (int32_t i = 4; marcada && i < 12; i++) {
            Poner(celda, 1, i, i, kClaro);
            Poner(celda, 1, i, 15 - i, kClaro);
        }
    }

    std::vector<uint32_t> pixeles;
};

inline std::vector<uint32_t> Hoja() {
    CHoja hoja;
    hoja.Flecha(0, true);
    hoja.Flecha(1, false);
    hoja.Pista(2);
    hoja.Bloque(3, 0, kMedio, false);
    hoja.Casilla(0, false);
    hoja.Casilla(1, true);
    hoja.Bloque(2, 1, kMedio, false);
    hoja.Bloque(3, 1, kMedio, true);
    return hoja.pixeles;
}

// Writes the sheet under the data root; false with the reason.
inline bool Generar(const std::string& raiz, std::string& error) {
    const std::filesystem::path ruta = std::filesystem::path(raiz) / kFichero;
    std::error_code ec;
    std::filesystem::create_directories(ruta.parent_path(), ec);
    CFichero* fichero =
        ec ? nullptr : AbrirFichero(ruta.string().c_str(), FICHERO_ESCRITURA_BINARIA);
    if (fichero == nullptr) {
        error = "no se pudo abrir " + ruta.string();
        return false;
    }
    const std::vector<uint32_t> pixeles = Hoja();
    const bool escrito = EscribirTGA(fichero, kAncho, kAlto, pixeles.data()) == 0;
    CerrarFichero(fichero);
    if (!escrito) {
        error = "no se pudo escribir " + ruta.string();
    }
    return escrito;
}

}  // namespace widgets_muestra
