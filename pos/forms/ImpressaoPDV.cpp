// Impressão dos relatórios de texto e comprovantes do balcão pela pré-visualização.
#include "pos/forms/ImpressaoPDV.h"

#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmStatus.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "pos/caixa/ResumoCaixa.h"
#include "pos/RotinasAuxiliares.h"
#include "pos/forms/TFrmPDVPrint.h"
#include "pos/impressao/CupomNaoFiscal.h"
#include "pos/impressao/ImpressaoTexto.h"

#include <QLineEdit>

#include <memory>

void ImprimirTexto(const QStringList& Linhas)
{
    // The terminal's printer settings are read before the form exists, so a failure there creates
    // nothing.
    const TImpressoraTerminal Terminal = LerImpressoraTerminal();
    auto Form = std::make_unique<TFrmPDVPrint>();
    FrmPDVPrint = Form.get();
    // Limpar is declared after Form, so it is destroyed first. The global pointer is cleared
    // before the form is deleted, also when ExibirModal throws.
    struct TLimpar
    {
        ~TLimpar() { FrmPDVPrint = nullptr; }
    } Limpar;
    Form->FModelo = Terminal.Modelo;
    Form->FPorta = Terminal.Porta;
    Form->Adicionar(Linhas.join(QLatin1Char('\n')));
    ExibirModal(*Form);
}

void ImprimirComprovante(const QString& Titulo, const QString& Texto)
{
    ImprimirTexto(LinhasComprovante(Titulo, Texto));
}

void ImprimirResumoCaixa(int Usuario, int Caixa)
{
    // An invalid QDateTime makes the summary use today. Its lines are joined with CR-LF into the
    // receipt text.
    ImprimirComprovante(QStringLiteral(">> RESUMO FINANCEIRO <<"),
                        GerarResumoCaixa(QStringLiteral("RESUMO"), QDateTime(), Usuario, Caixa)
                            .join(QStringLiteral("\r\n")));
}

void ImprimirCupomNaoFiscal(int Venda, int Caixa, const QString& Operador)
{
    ImprimirTexto(LinhasCupomNaoFiscal(Venda, Caixa, Operador));
}

TAvisosEmail AvisosEmailTela()
{
    // This adapts the screen's message box and status window into the callbacks used by the e-mail
    // sending. The status callback receives the title first.
    return {
        [](const QString& Mensagem, const QString& Titulo) { InformacaoSistema(Mensagem, Titulo); },
        [](const QString& Titulo, const QString& Mensagem, bool Mostrar) {
            ExibirStatus(Titulo, Mensagem, Mostrar);
        }};
}

Currency ValorEdit(const QLineEdit* Edit)
{
    // A null edit gives zero instead of being dereferenced.
    return Edit ? ValorTexto(Edit->text()) : Currency();
}
