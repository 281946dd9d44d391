#pragma once
// The static hypertext ("STATICHYPERTEXT"): a static text whose text holds inline pictures
// ("<IMG name>"), laid out word by word into lines and justified with at most 2 extra pixels
// between characters.
#include <cstdint>
#include <vector>

#include "gui/StaticGUI.h"

class CImagen;

// Kinds of a token.
constexpr int32_t kTokenPalabra = 0;  // a word or a picture
constexpr int32_t kTokenSalto = 1;
constexpr int32_t kTokenTabulador = 2;

struct TTokenHipertexto {
    CImagen* imagen = nullptr;  // shared through the resource manager
    char16_t* palabra = nullptr;
    int32_t tipo = kTokenPalabra;
};

// One laid-out line: a run of tokens with its size and baseline.
struct TLineaHipertexto {
    int32_t primero = 0;
    int32_t numTokens = 0;
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t base = 0;
    bool terminaEnSalto = false;
};

class CStaticHipertextoGUI : public CStaticGUI {
public:
    // Most extra pixels justification puts between two characters.
    static constexpr int32_t kMaxEspacioJustificado = 2;

    ~CStaticHipertextoGUI() override;

    [[nodiscard]] int32_t InitTexto(const TDescControlGUI& desc, const char* textoInicial,
                                    uint32_t flags, const char* parametros) override;
    void End() override;
    void PonerTextoW(const char16_t* texto) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;

    int32_t DarNumTokens() const { return int32_t(tokens.size()); }
    const TTokenHipertexto& DarToken(int32_t i) const { return tokens[size_t(i)]; }
    int32_t DarNumLineas() const { return int32_t(lineas.size()); }
    const TLineaHipertexto& DarLinea(int32_t i) const { return lineas[size_t(i)]; }
    bool DarResaltado() const { return resaltado; }
    void PonerResaltado(bool nuevo) { resaltado = nuevo; }

    // Extra pixels between characters that fill a line's spare width: ceil(spare / (characters -
    // 1)), at most 2; 0 for fewer than two characters.
    static int32_t EspacioJustificado(int32_t sobrante, int32_t caracteres);

private:
    void CrearTokens();
    void AnyadirRun(const char16_t* inicio, const char16_t* fin);
    void AnyadirEtiqueta(const char16_t* inicio, const char16_t* fin);
    void Maquetar(int32_t ancho);
    int32_t AnchoToken(const TTokenHipertexto& token, int32_t x) const;
    void MedidasToken(const TTokenHipertexto& token, int32_t* alto, int32_t* base) const;
    int32_t CaracteresLinea(const TLineaHipertexto& linea) const;
    void DibujarLinea(CRenderContext* contexto, const TLineaHipertexto& linea, int32_t px,
                      int32_t py, int32_t ancho, bool ultima);
    void LiberarTokens();

    std::vector<TTokenHipertexto> tokens;
    std::vector<TLineaHipertexto> lineas;
    bool listaHecha = false;
    bool resaltado = false;
};
