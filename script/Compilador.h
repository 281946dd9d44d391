#pragma once
// The script compiler: turns a script's text into a program of global variables, declared
// built-in functions and triggers, every expression typed and its constant parts folded. Parsing
// stops at the first error, which is queued with the token it was found at.
#include <cstdint>
#include <memory>
#include <vector>

#include "script/Expresion.h"
#include "script/Sentencia.h"

class CFlujoTokens;
class CProgramaScript;
class CTablaSimbolosScript;
class CTriggerScript;
struct TSimboloScript;

// Calls nested in the arguments of calls, blocks open at once and tokens in one expression.
constexpr int kMaxLlamadasAnidadasScript = 32;
constexpr int kMaxBloquesAbiertosScript = 256;
constexpr int kMaxTokensExpresionScript = 256;
// Largest globals or locals block, in bytes.
constexpr int32_t kTamMaximoBloqueScript = 16 * 1024 * 1024;

// Compiles the script file (a name under the data root) into a new program that records the
// name. 0, or 1 when the file cannot be opened (nothing queued) or the text does not compile.
[[nodiscard]] int CompilarScript(const char* fichero, std::unique_ptr<CProgramaScript>* programa);
// The same over a text in memory, named as its source.
[[nodiscard]] int CompilarTextoScript(const char* nombre, const char* texto,
                        std::unique_ptr<CProgramaScript>* programa);
// Compiles a text as one statement over the program's symbols. 0, or 1 (error queued).
[[nodiscard]] int CompilarSentenciaScript(const char* nombre, const char* texto,
                                          CProgramaScript* programa,
                            TSentenciaScript* sentencia);

class CCompiladorScript {
public:
    CCompiladorScript(CFlujoTokens* flujo, CProgramaScript* programa);

    // The whole program: sections, unique trigger names, the blocks and states, Main and End.
    // 0, or 1 on the first error.
    int ParsearPrograma(const char* nombreFichero);
    // One statement, as a declarator's initialiser or a line typed at run time.
    bool ParsearSentencia(TSentenciaScript* sentencia);

private:
    struct TNodoBloque;
    struct TEntradaPila;
    struct TPostfija;

    const TTokenScript& Mirar();
    void Consumir();
    // Queues the error at the token and answers false.
    bool Fallar(int32_t codigo, const TTokenScript& token);
    // Consumes the symbol, or fails with the code at the token found instead.
    bool Esperar(const char* simbolo, int32_t codigo);

    bool RegistrarReservadas();
    // The section's keyword, then "{", elements parsed by parsearElemento until "}", and "}".
    template <class FParsearElemento>
    bool ParsearBloqueSeccion(FParsearElemento parsearElemento);
    bool ParsearVar(int32_t trigger, CListaSentencias* inicializadores, int32_t* tamano);
    bool ParsearDeclaracion(int32_t trigger, CListaSentencias* inicializadores, int32_t* tamano);
    bool ParsearFun();
    bool ParsearFuncion();
    bool ParsearParametros(TSimboloScript* funcion);
    bool ParsearTrigger();
    bool ParsearSentencias(CListaSentencias* lista);
    bool ParsearCabecera(TSentenciaScript* sentencia);
    bool ParsearCondicion(std::unique_ptr<CNodoExpresion>* condicion, int32_t codigo);
    bool ParsearExpresionSentencia(TSentenciaScript* sentencia);
    bool NombresUnicos();
    void PrepararEstados();
    bool BuscarTriggerUnico(const char* nombre, int32_t sinNinguno, int32_t conVarios,
                            int32_t* indice);

    // Expressions: an empty one leaves *raiz null.
    bool CompilarExpresion(std::unique_ptr<CNodoExpresion>* raiz, int llamadasAnidadas);
    bool LeerPostfija(int llamadasAnidadas, TPostfija* postfija);
    bool CerrarPostfija(const TTokenScript& fin, TPostfija* postfija);
    bool ConstruirArbol(std::vector<std::unique_ptr<CNodoExpresion>>* salida,
                        std::unique_ptr<CNodoExpresion>* raiz);
    bool ClasificarToken(const TTokenScript& token, bool posicionUnaria, TEntradaPila* entrada);
    bool LeerArgumentos(TEntradaPila* llamada, int llamadasAnidadas);
    bool Reducir(TPostfija* postfija);
    bool Emitir(TEntradaPila* entrada, TPostfija* postfija);
    bool ResolverTermino(CNodoExpresion* termino);
    bool ComprobarLlamada(CNodoExpresion* nodo);
    bool ComprobarTipos(CNodoExpresion* nodo);
    void PlegarConstantes(CNodoExpresion* nodo);

    static int32_t TamanoBloque(const TNodoBloque& nodo);
    static int32_t TamanoLista(const std::vector<TNodoBloque>& nodos);
    static void Aplanar(std::vector<TNodoBloque>* nodos, int32_t salida, CListaSentencias* lista);

    CFlujoTokens* flujo;
    CProgramaScript* programa;
    CTablaSimbolosScript* simbolos;
    TTokenScript consumido;
};

// Whether an expression of the node's type may stand where the type is wanted: float, string and
// bool go with each other and void; a handle with handle and bool (NULL also with string*); a
// pointer type only with itself.
bool TiposCompatibles(const CNodoExpresion* nodo, int32_t buscado);
