// Pesquisa de municípios da tabela do IBGE, para as caixas de cidade dos cadastros.
#pragma once

#include "backoffice/registrations/RotinasCadastro.h"

#include <QDialog>

#include <memory>
#include <optional>

class TConexao;
namespace Ui {
class TFrmPesquisaMunicipio;
}

/// O diálogo "Pesquisa" da caixa de cidade: procura por código (igual), município ou UF
/// (começa com) em VIEW_MUNICIPIO_ESTADO e devolve a linha escolhida.
class TFrmPesquisaMunicipio : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPesquisaMunicipio(TConexao& Conexao, QWidget* Pai = nullptr);
    ~TFrmPesquisaMunicipio() override;

    /// A linha selecionada da lista; nada sem seleção.
    std::optional<TMunicipio> Selecionado() const;
    /// Mostra o diálogo (por ExibirModal) e devolve o município escolhido; nada se cancelado.
    static std::optional<TMunicipio> Pesquisar(TConexao& Conexao, QWidget* Pai = nullptr);

private:
    void Procurar();
    void btnOKClick();

    TConexao& FConexao;
    QList<TMunicipio> FLista;
    std::unique_ptr<Ui::TFrmPesquisaMunicipio> FUi;
};
