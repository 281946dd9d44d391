#pragma once
// A file-name pattern: "*" stands for any run of characters and "?" for any one; letters compare
// exactly with the case flag, otherwise after MayusculaEspanol.
constexpr int kLongitudPatron = 255;

class CPatronNombre {
public:
    // Takes the pattern ("*" when empty or null; cut to 255 characters) and splits it at each "*"
    // into literal segments. Returns 0.
    int Init(const char* patron, bool distinguirMayusculas);
    bool Coincide(const char* nombre) const;

private:
    struct TSegmento {
        int inicio;    // in the pattern
        int longitud;
        int restante;  // the length of this and every later segment
    };

    bool SegmentoEn(const TSegmento& segmento, const char* nombre) const;

    char patron[kLongitudPatron + 1] = "*";
    TSegmento segmentos[kLongitudPatron / 2 + 1] = {};
    int numSegmentos = 0;
    bool empiezaConAsterisco = true;
    bool acabaEnAsterisco = true;
    bool distinguirMayusculas = false;
};
