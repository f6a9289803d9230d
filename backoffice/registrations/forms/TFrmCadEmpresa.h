// Cadastro de uma empresa nova, aberto pela partida quando não há empresa cadastrada.
#pragma once

#include "platform/db/TConsulta.h"

#include <QDialog>

#include <memory>
#include <vector>

class QKeyEvent;
class QLineEdit;
namespace Ui {
class TFrmCadEmpresa;
}

/// Diálogo que grava uma linha nova de CONFIG_EMPRESAS. Quem chama fecha QryParametros, dá
/// EMPRESA = -1, abre (vazia), insere uma linha e mostra o diálogo modalmente; "Gravar e Sair"
/// grava a linha, "Cancelar e Sair" a descarta. A cidade vem da tabela de municípios do banco
/// (código IBGE digitado ou pesquisado), e com ela a UF; as consultas de CNPJ e de CEP ainda
/// não existem.
class TFrmCadEmpresa : public QDialog
{
    Q_OBJECT

public:
    /// Usa a conexão do módulo de dados (BaseDados), que precisa existir.
    explicit TFrmCadEmpresa(QWidget* Dono = nullptr);
    ~TFrmCadEmpresa() override;

    /// "SELECT * FROM CONFIG_EMPRESAS WHERE EMPRESA=:EMPRESA" na conexão compartilhada.
    TConsulta QryParametros;

    /// Valores iniciais da linha nova; chamado quando a consulta passa a inserir.
    void QryParametrosNewRecord();
    void FormShow();
    /// Enter passa ao próximo controle (e é consumido), a não ser num texto de várias linhas.
    bool FormKeyDown(QKeyEvent& Tecla);
    void TipoClienteClick();
    /// Saída da caixa do documento; falso quando o documento foi recusado.
    bool EditCNPJExit();
    void edtCEPExit();
    /// Saída da caixa do código da cidade: o município do código dá cidade e UF à linha; um
    /// código que não existe mostra "***" e limpa a UF.
    void IDBEditDialog1Exit();
    /// O botão da caixa do código da cidade: a pesquisa de municípios.
    void btnPesquisaCidadeClick();
    void BtnLogoRelatoriosClick();
    void btnGravarClick();
    void btnCancelarClick();

    /// CPF (tipo "FISICA") ou CNPJ: válido, é formatado na caixa; vazio ou inválido mostra
    /// "%s inválido ou não informado!", devolve o foco à caixa e devolve falso.
    bool ValidarDocumento();
    /// Inscrição estadual conferida pela UF da caixa "UF"; vazia passa. Inválida mostra
    /// "Isncrição Estadua Invalida!", devolve o foco e devolve falso.
    bool ValidarInscricaoEstadual();
    void FormatarCEP();
    /// Põe a imagem do arquivo em IMG_LOGO (editando a linha se preciso) e a mostra.
    /// Lança std::runtime_error quando o arquivo não pode ser lido.
    void CarregarLogo(const QString& Arquivo);

protected:
    void showEvent(QShowEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;
    void reject() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    struct TLigacao;

    QString Tipo() const;
    void AplicarDocumento(const QString& Documento);
    void CarregarCampos();
    void MostrarLogo();
    void EscreverCampo(const QString& Campo, const QVariant& Valor);
    void TextoEditado(const TLigacao& Ligacao, const QString& Texto);
    bool Editando() const;

    std::unique_ptr<Ui::TFrmCadEmpresa> FUi;
    std::vector<TLigacao> FLigacoes;
    /// A última saída da caixa do documento foi recusada (o clique que a causou não grava).
    bool FSaidaRecusada = false;
    bool FPadroesAplicados = false;
};

/// O formulário enquanto existe (a partida o cria aqui); o destrutor o esvazia.
extern TFrmCadEmpresa* FrmCadEmpresa;
