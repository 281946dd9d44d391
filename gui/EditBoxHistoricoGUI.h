#pragma once
// The edit box with a history ("EDITBOXHISTORICO"), the chat line's: Up and Down walk a list of
// earlier texts that several edit boxes share and someone else owns.
#include <cstdint>

#include "base/Lista.h"
#include "gui/EditBoxGUI.h"

class CEditBoxHistoricoGUI : public CEditBoxGUI {
public:
    using THistorico = CLista<char16_t*>;

    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    // Lets go of the history (its walk counter comes down).
    void End() override;
    void PonerTextoW(const char16_t* texto) override;
    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override;
    void TextoCambiado() override;

    // Attaches a shared history (its first entry current), or detaches with null. While attached
    // the list's walk counter stays raised, so its owner does not free it under the box.
    void PonerHistorico(THistorico* historico);
    // Appends a copy of the text after the prefix, when there is one; the last entry becomes
    // current.
    void Guardar();

    THistorico* DarHistorico() const { return historico; }
    const char16_t* DarEntradaActual() const;

private:
    void TeclaArriba();
    void TeclaAbajo();
    // The text becomes the current entry; the cursor goes to the end and the parent hears of it.
    void MostrarActual();

    THistorico* historico = nullptr;
    // Bound while attached: it keeps the list's walk counter raised.
    CIteradorLista<char16_t*> enlace;
    THistorico::TNodo* actual = nullptr;
};
